// Fetching a pending update's file into memory and checking its signature before anything
// else may touch it.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/json.hpp"
#include "core/updater/http_client.hpp"
#include "core/updater/update_check.hpp"

namespace stillwander {

// Called on the worker thread, in order: {"event":"Started","data":{"contentLength":N|null}}
// with the first piece, {"event":"Progress","data":{"chunkLength":n}} for every piece, and
// {"event":"Finished"} once the whole body is in.
using ProgressSink = std::function<void(const Json& event)>;

// Far above any release of ours; a larger file is refused rather than held in memory.
inline constexpr std::uint64_t kMaxUpdateBytes = std::uint64_t{512} << 20;

// The pace a download must keep. A floor of 32 KiB in every 30 s gives up a stalled or trickling
// server, and the whole file must average 16 KiB/s (128 kbit/s, after 2 min of grace): a 45 MiB
// file may take 50 min, which a 256 kbit/s mobile link meets in 25 min. Without a length the
// largest update sets the limit.
inline constexpr TransferPace kDownloadPace{
    .floor_bytes = 32 * 1024,
    .floor_window = std::chrono::seconds(30),
    .overall =
        OverallPace{.grace = std::chrono::minutes(2), .bytes_per_second = 16 * 1024, .max_bytes = kMaxUpdateBytes}};

// The verified update file, fetched at kDownloadPace. GETs with the check's headers (Accept: application/octet-stream
// unless they name one), fails on a status outside 2xx, sends "Finished" and then verifies the
// minisign signature against `pubkey` (base64 of the public-key file) and the version it was
// signed for (see signed_version.hpp).
std::expected<std::vector<std::uint8_t>, std::string> download_update(HttpClient& http, const PendingUpdate& update,
                                                                      std::string_view pubkey,
                                                                      const ProgressSink& on_event);

}  // namespace stillwander
