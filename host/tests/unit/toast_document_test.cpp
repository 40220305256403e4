/*
 * Follows a toast from request to XML, back into its parts, and on to the arguments of a desktop
 * notification. Requests go through toast_document and are compared as whole text, load_toast
 * parses such text, and notify_call turns the parts into the call, with button_key undoing the
 * prefix put on button keys. Exact spelling matters throughout, since durations, sounds and the
 * key prefix are matched by case.
 */
#include "core/notifications/toast_document.hpp"

#include <gtest/gtest.h>

#include "core/notifications/loaded_toast.hpp"
#include "core/notifications/notify_call.hpp"

namespace stillwander {
namespace {

constexpr std::string_view kHead = R"(<toast duration="short"><visual><binding template="ToastGeneric">)";

// One request with the exact text it must produce. `name` ends up in the test's name, so it has to
// be unique and made of letters and digits.
struct DocumentCase {
  const char* name;
  ToastRequest request;
  std::string document;
};

// Joins the pieces without escaping, so callers pass texts already escaped and the sound as the
// document spells it, such as Reminder for a request's reminder. With no actions the document has
// no actions element at all.
std::string with_texts(std::string_view duration, std::string_view title, std::string_view body, std::string_view sound,
                       std::string_view actions = "") {
  return std::string(R"(<toast duration=")") + std::string(duration) +
         R"("><visual><binding template="ToastGeneric"><text id="1">)" + std::string(title) +
         R"(</text><text id="2">)" + std::string(body) +
         R"(</text></binding></visual><audio src="ms-winsoundevent:Notification.)" + std::string(sound) + R"("/>)" +
         std::string(actions) + "</toast>";
}

class ToastDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(ToastDocumentTest, WritesTheToastSchemaDocument) {
  EXPECT_EQ(toast_document(GetParam().request), GetParam().document);
  // Matching text could still be malformed in both places, so the expected document must load as
  // well.
  EXPECT_TRUE(load_toast(GetParam().document).has_value());
}

// Only the exact word short gives a short toast: Short, long and an empty string all come out
// long. In the same way im and reminder pick their own sounds, while Reminder, default and an
// empty string come out as SMS.
INSTANTIATE_TEST_SUITE_P(
    Calls, ToastDocumentTest,
    ::testing::Values(
        DocumentCase{"ShortIsShort", {"T", "B", "short", "reminder", {}}, with_texts("short", "T", "B", "Reminder")},
        DocumentCase{
            "CapitalShortIsLong", {"T", "B", "Short", "reminder", {}}, with_texts("long", "T", "B", "Reminder")},
        DocumentCase{"EmptyDurationIsLong", {"T", "B", "", "reminder", {}}, with_texts("long", "T", "B", "Reminder")},
        DocumentCase{"LongIsLong", {"T", "B", "long", "reminder", {}}, with_texts("long", "T", "B", "Reminder")},
        DocumentCase{"ImSound", {"T", "B", "short", "im", {}}, with_texts("short", "T", "B", "IM")},
        DocumentCase{
            "CapitalReminderIsDefault", {"T", "B", "short", "Reminder", {}}, with_texts("short", "T", "B", "SMS")},
        DocumentCase{"DefaultSound", {"T", "B", "short", "default", {}}, with_texts("short", "T", "B", "SMS")},
        DocumentCase{"EmptySound", {"T", "B", "short", "", {}}, with_texts("short", "T", "B", "SMS")},
        DocumentCase{"TextsEscapedLineBreaksKept",
                     {"Tom & <Jerry>", "\"it's\"\n\tnext", "short", "im", {}},
                     with_texts("short", "Tom &amp; &lt;Jerry&gt;", "&quot;it&apos;s&quot;\n\tnext", "IM")},
        DocumentCase{
            "TwoButtonsInOrder",
            {"T", "B", "short", "reminder", {{"Take Break", "take_break_action"}, {"Snooze 5 min", "snooze_action"}}},
            with_texts("short", "T", "B", "Reminder",
                       "<actions><action content='Take Break' arguments='take_break_action'/>"
                       "<action content='Snooze 5 min' arguments='snooze_action'/></actions>")},
        DocumentCase{
            "AttributeValuesEscaped",
            {"T", "B", "short", "reminder", {{"Don't <go> & stay", "a'b"}}},
            with_texts(
                "short", "T", "B", "Reminder",
                "<actions><action content='Don&apos;t &lt;go&gt; &amp; stay' arguments='a&apos;b'/></actions>")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadToast, ReadsBackTextsSoundDurationAndActionsInOrder) {
  const auto loaded = load_toast(toast_document(
      {"Tom & <Jerry>", "line\nDon't", "long", "im", {{"It's <ok>", "a&b"}, {"Second", "second_action"}}}));
  ASSERT_TRUE(loaded.has_value()) << loaded.error();
  EXPECT_TRUE(loaded->long_duration);
  EXPECT_EQ(loaded->title, "Tom & <Jerry>");
  EXPECT_EQ(loaded->body, "line\nDon't");
  // This is what follows `Notification.` in the document's audio source, not the im of the
  // request.
  EXPECT_EQ(loaded->sound, "IM");
  ASSERT_EQ(loaded->actions.size(), 2u);
  EXPECT_EQ(loaded->actions[0].key, "a&b");
  EXPECT_EQ(loaded->actions[0].label, "It's <ok>");
  EXPECT_EQ(loaded->actions[1].key, "second_action");
}

TEST(LoadToast, FailsWithTheParsersMessageForAMalformedDocument) {
  struct Case {
    std::string document;
    std::string error;
  };
  // Offsets count from 0. The head is 65 characters long, and offset 114 in the first document is
  // the t of Don't, right after the apostrophe that ended the value. In the second, offset 31 is
  // the last of its 32 characters. The last document is well formed and fails only on its root's
  // name, so its error has no offset.
  for (const auto& [document, error] : std::initializer_list<Case>{
           // What an unescaped apostrophe in a single-quoted label did to the document.
           {std::string(kHead) +
                "</binding></visual><actions><action content='Don't' arguments='x'/></actions></toast>",
            "Failed to show notification: Error parsing element attribute at offset 114"},
           {"<toast duration=\"short\"><visual>", "Failed to show notification: Start-end tags mismatch at offset 31"},
           {"", "Failed to show notification: No document element found at offset 0"},
           {"<other/>", "Failed to show notification: the document has no <toast> root"},
       }) {
    const auto loaded = load_toast(document);
    ASSERT_FALSE(loaded.has_value()) << document;
    EXPECT_EQ(loaded.error(), error) << document;
  }
}

// Actions become a flat list of key and label in turn, so two buttons give four strings. A short
// toast gets a timeout of -1, which leaves the time to the notification server; Short with a
// capital became long in the document, hence kLongToastMs.
TEST(NotifyCallMapping, MapsALoadedToastToNotifyArguments) {
  struct Case {
    ToastRequest request;
    std::string body;
    std::vector<std::string> actions;
    std::string sound_name;
    std::int32_t expire_timeout;
  };
  for (const auto& c : std::initializer_list<Case>{
           {{"T", "a < b & c > d", "short", "reminder", {}}, "a < b & c > d", {}, "alarm-clock-elapsed", -1},
           {{"T", "B", "long", "im", {{"Take Break", "take_break_action"}, {"Snooze 1 min", "snooze_action"}}},
            "B",
            {"stillwander:take_break_action", "Take Break", "stillwander:snooze_action", "Snooze 1 min"},
            "message-new-instant",
            kLongToastMs},
           {{"T", "it's \"quoted\"", "Short", "default", {}}, "it's \"quoted\"", {}, "message", kLongToastMs},
       }) {
    const auto loaded = load_toast(toast_document(c.request));
    ASSERT_TRUE(loaded.has_value());
    const NotifyCall call = notify_call(*loaded);
    EXPECT_EQ(call.app_name, "Stillwander");
    EXPECT_EQ(call.replaces_id, 0u);
    EXPECT_EQ(call.app_icon, "com.stillwander.app");
    EXPECT_EQ(call.desktop_entry, "com.stillwander.app");
    EXPECT_EQ(call.summary, "T");
    EXPECT_EQ(call.body, c.body);
    EXPECT_EQ(call.actions, c.actions);
    EXPECT_EQ(call.sound_name, c.sound_name);
    EXPECT_EQ(call.expire_timeout, c.expire_timeout);
  }
}

// The prefix alone gives an empty key, which is not the same as nullopt: the first is one of our
// buttons with an empty key, the second is not our button. The prefix is matched with its case.
TEST(NotifyCallMapping, TellsOurButtonsFromEverythingElseTheServerReports) {
  const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
      {"stillwander:take_break_action", "take_break_action"},
      {"stillwander:default", "default"},  // a button of that name, not the body
      {"stillwander:", ""},
      {"default", std::nullopt},  // a click on the body
      {"take_break_action", std::nullopt},
      {"Stillwander:snooze_action", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [action_id, key] : cases) EXPECT_EQ(button_key(action_id), key) << action_id;
}

// Quotes and apostrophes pass through unchanged, unlike in the toast document, where both are
// escaped.
TEST(NotifyCallMapping, EscapesForMarkupOnlyWhatMarkupReads) {
  EXPECT_EQ(escape_markup("Stretch & look <away> \"now\" it's"), "Stretch &amp; look &lt;away&gt; \"now\" it's");
}

// The title is escaped in the document and unescaped by the load, so the summary has to hold the
// original characters and not the entities.
TEST(NotifyCallMapping, KeepsTheSummaryLiteral) {
  const auto loaded = load_toast(toast_document({"Tom & <Jerry>", "B", "short", "im", {}}));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(notify_call(*loaded).summary, "Tom & <Jerry>");
}

}  // namespace
}  // namespace stillwander
