// The browser's "Save recording": the run so far as a .rec file the player's
// browser downloads, to replay natively (`volley --replay FILE`).
#pragma once

#include <functional>
#include <string>

// `write` writes the run's recording to the path it is given (false with the
// error set when it cannot). The page may also call Module._volley_save_recording().
void OfferRecordingDownload(std::function<bool(const std::string& path, std::string& error)> write);
// Writes the recording and hands it to the browser as the download
// "volley-run.rec"; a failure is one error line in the log.
void SaveRecordingDownload();
