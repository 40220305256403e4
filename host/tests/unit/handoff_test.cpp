/*
 * Pins down how a second start of the program passes its working folder and arguments to the
 * running one. Encoding joins folder and arguments with | and ends them with a NUL, a message puts
 * a 12-byte header of mark and length before that data, and a reader gathers fed bytes until the
 * stated length is there. The decoded handoff then goes to a diagnostic line and to an event.
 * Decoding repairs bad UTF-8 instead of refusing it, so the replacement rules are tested here too.
 */
#include "core/single_instance/handoff.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/single_instance/handoff_message.hpp"
#include "core/single_instance/handoff_report.hpp"
#include "core/text/utf8.hpp"
#include "test_support.hpp"

namespace stillwander {
namespace {

using namespace std::string_literals;
const std::string kProgram = "/usr/bin/stillwander";
// U+FFFD in UTF-8, the character that stands in for ill-formed bytes.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(HandoffDataTest, EncodesTheFolderAndArgumentsAndDecodesWhatArrives) {
  struct Case {
    const char* what;
    std::string cwd;
    std::vector<std::string> args;
    std::string data;
    // Kept apart from cwd and args because the trip is not lossless: a | inside an argument splits
    // it, and bad UTF-8 is changed.
    Handoff received;
  };
  // The s suffix matters in the data column: it keeps the closing NUL, which a plain literal would
  // lose on its way into a std::string.
  const std::vector<Case> cases{
      {"no arguments beyond the path",
       "/home/ana",
       {kProgram},
       "/home/ana|/usr/bin/stillwander\0"s,
       {{kProgram}, "/home/ana"}},
      {"the login entry's flags",
       "/",
       {kProgram, "--flag1", "--flag2"},
       "/|/usr/bin/stillwander|--flag1|--flag2\0"s,
       {{kProgram, "--flag1", "--flag2"}, "/"}},
      {"an argument holding |: it arrives split",
       "/tmp",
       {kProgram, "a|b"},
       "/tmp|/usr/bin/stillwander|a|b\0"s,
       {{kProgram, "a", "b"}, "/tmp"}},
      {"an unreadable working folder", "", {kProgram}, "|/usr/bin/stillwander\0"s, {{kProgram}, ""}},
      {"a working folder that is not UTF-8 is sent empty",
       "/home/\xFF",
       {kProgram},
       "|/usr/bin/stillwander\0"s,
       {{kProgram}, ""}},
      {"invalid UTF-8 in an argument is replaced",
       "/",
       {kProgram, "caf\xE9"},
       "/|/usr/bin/stillwander|caf" + kReplacement + "\0"s,
       {{kProgram, "caf" + kReplacement}, "/"}},
      {"text beyond ASCII",
       "/home/zoë",
       {kProgram, "ünïcode ☕"},
       "/home/zoë|/usr/bin/stillwander|ünïcode ☕\0"s,
       {{kProgram, "ünïcode ☕"}, "/home/zoë"}},
  };
  for (const Case& c : cases) {
    const std::string data = encode_handoff_data(c.cwd, c.args);
    EXPECT_EQ(data, c.data) << c.what;
    // Decodes what the encoder just produced, not the expected bytes, so the two functions are
    // tested as a pair.
    EXPECT_EQ(decode_handoff_data(data), c.received) << c.what;
  }
}

TEST(HandoffDataTest, DecodingReadsUpToTheFirstNulReplacesInvalidUtf8AndSplitsAtEveryBar) {
  struct Case {
    const char* what;
    std::string data;
    Handoff received;
  };
  // The first piece is the folder and the rest are arguments. Two bars make three pieces, so "||"
  // gives an empty folder and two empty arguments, while empty data is one empty piece and gives
  // no arguments.
  const std::vector<Case> cases{
      {"data without | is the folder alone", "/home/ana\0"s, {{}, "/home/ana"}},
      {"nothing after the first NUL counts", "/x|a\0|b|c"s, {{"a"}, "/x"}},
      {"no NUL at all", "/x|a"s, {{"a"}, "/x"}},
      {"empty data", ""s, {{}, ""}},
      {"empty pieces are kept", "||\0"s, {{"", ""}, ""}},
      {"invalid UTF-8 is replaced, not rejected", "/\xFF|a\xC3\0"s, {{"a" + kReplacement}, "/" + kReplacement}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_handoff_data(c.data), c.received) << c.what;
}

TEST(Utf8Test, EachMaximalIllFormedSubpartBecomesOneReplacement) {
  struct Case {
    std::string text;
    std::string replaced;
  };
  // A sequence is given up at the first byte that cannot continue it. ED allows only 80 to 9F
  // next, so in ED A0 80 the three bytes fail one by one, whereas F0 9F 98 is a good start cut
  // short and becomes a single replacement. The last literal is split because b is a hex digit and
  // would join the \x98 escape.
  const std::vector<Case> cases{
      {"é€😀", "é€😀"},
      {"\xE2\x82", kReplacement},                                                       // cut short
      {"\xFF\xFE", kReplacement + kReplacement},                                        // never valid
      {"\xC0\xAF", kReplacement + kReplacement},                                        // overlong
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},                     // a surrogate
      {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},  // above U+10FFFF
      {"a\xF0\x9F\x98"
       "b",
       "a" + kReplacement + "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(with_invalid_utf8_replaced(c.text), c.replaced) << c.text;
    // Text counts as valid exactly when replacing changes nothing, which ties the two functions to
    // one notion of validity.
    EXPECT_EQ(is_valid_utf8(c.text), c.text == c.replaced) << c.text;
  }
}

TEST(HandoffMessageTest, AMessageArrivingByteByByteIsReadWhole) {
  const std::string data = encode_handoff_data("/tmp", std::vector<std::string>{kProgram, "--flag1"});
  const std::string wire = encode_handoff_message(kHandoffMark, data);
  ASSERT_EQ(wire.size(), kHandoffHeaderSize + data.size());
  // The mark takes eight little-endian bytes and the length four. The data here is 4 + 1 + 20 + 1
  // + 7 + 1 = 34 bytes, so the length fits in its lowest byte and the cast to char loses nothing.
  EXPECT_EQ(wire.substr(0, kHandoffHeaderSize), "\x06\x06\0\0\0\0\0\0"s + static_cast<char>(data.size()) + "\0\0\0"s);

  HandoffMessageReader reader;
  // Stops one byte short, so the reader must stay incomplete through the header and through the
  // data up to its last byte.
  for (std::size_t i = 0; i + 1 < wire.size(); ++i)
    ASSERT_EQ(reader.feed(wire.substr(i, 1)), HandoffMessageReader::State::incomplete) << i;
  // The length in the header ends the message: bytes that follow in the same chunk neither spoil
  // the state nor reach the decoded arguments.
  EXPECT_EQ(reader.feed(wire.substr(wire.size() - 1) + "trailing bytes"), HandoffMessageReader::State::complete);
  EXPECT_EQ(handoff_in(reader.message()), (Handoff{{kProgram, "--flag1"}, "/tmp"}));
}

TEST(HandoffMessageTest, AMessageWithAnotherMarkCarriesNoHandoff) {
  HandoffMessageReader reader;
  // 1543 is one more than the mark 06 06, which is 1542. The reader still completes the message,
  // and it is handoff_in that turns the other mark away.
  ASSERT_EQ(reader.feed(encode_handoff_message(1543, "/|/p\0"s)), HandoffMessageReader::State::complete);
  EXPECT_EQ(reader.message().mark, 1543u);
  EXPECT_EQ(handoff_in(reader.message()), std::nullopt);
}

TEST(HandoffMessageTest, DataOverTheCapIsRefusedFromItsHeaderWithoutBeingHeld) {
  HandoffMessageReader at_cap;
  EXPECT_EQ(at_cap.feed(encode_handoff_message(kHandoffMark, std::string(kMaxHandoffDataSize, 'a'))),
            HandoffMessageReader::State::complete);

  HandoffMessageReader over;
  // Cut down to the header, so the refusal has to come from the length field before a byte of data
  // has arrived.
  const std::string header =
      encode_handoff_message(kHandoffMark, std::string(kMaxHandoffDataSize + 1, 'a')).substr(0, kHandoffHeaderSize);
  EXPECT_EQ(over.feed(header), HandoffMessageReader::State::too_large);
  // The refusal is final: feeding more does not bring the reader back.
  EXPECT_EQ(over.feed("more"), HandoffMessageReader::State::too_large);
  EXPECT_TRUE(over.message().data.empty());

  HandoffMessageReader huge;  // a length field of 4 GiB - 1
  EXPECT_EQ(huge.feed("\x06\x06\0\0\0\0\0\0\xFF\xFF\xFF\xFF"s), HandoffMessageReader::State::too_large);
}

TEST(HandoffMessageTest, AnAnswerIsEightLittleEndianBytes) {
  EXPECT_EQ(encode_answer(kAnswerHandled), "\x01\0\0\0\0\0\0\0"s);
  EXPECT_EQ(decode_answer(encode_answer(kAnswerHandled)), kAnswerHandled);
  // Three bytes are no whole answer, so the result is empty rather than a number made from what
  // came.
  EXPECT_EQ(decode_answer("\x01\0\0"s), std::nullopt);
}

TEST(HandoffReportTest, TheLineListsTheArgumentsInDebugNotationAndThePayloadKeepsItsKeyOrder) {
  const Handoff handoff{{kProgram, "--flag1", "say \"hi\"\\\n\x1b"}, "/home/ana"};
  EXPECT_EQ(handoff_diagnostic_line(handoff),
            R"(Stillwander, ["/usr/bin/stillwander", "--flag1", "say \"hi\"\\\n\u{1b}"], /home/ana)"
            "\n");
  EXPECT_EQ(single_instance_payload(handoff).dump(),
            R"({"args":["/usr/bin/stillwander","--flag1","say \"hi\"\\\n\u001b"],"cwd":"/home/ana"})");
}

TEST(HandoffReportTest, ReportingWritesTheLineAndEmitsTheEventToListeners) {
  testing::QueuedMainThread main_thread;
  EventHub events(main_thread);
  const auto view = std::make_shared<testing::RecordingSink>();
  events.attach("main", view);
  events.listen("main", "single-instance");
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);

  report_handoff({{kProgram}, "/"}, events, out.get());

  // A stream that was written to must be repositioned before it is read, and this also goes back
  // to the start of the line.
  std::rewind(out.get());
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out.get()), nullptr);
  EXPECT_STREQ(line, "Stillwander, [\"/usr/bin/stillwander\"], /\n");
  // No queued work is run before this check, so an event reported on the main thread must reach
  // the sink directly.
  EXPECT_EQ(
      view->events,
      (std::vector<testing::RecordingSink::Event>{{"single-instance", Json{{"args", {kProgram}}, {"cwd", "/"}}}}));
}

}  // namespace
}  // namespace stillwander
