/*
 * Has the registered writer put the recording into an in-memory file, then lets page script turn
 * those bytes into a download. The writer must be registered first; a save without one only logs
 * an error.
 */
#include "app/web/RecordingDownload.h"

#include "platform/core/Log.h"

#include <emscripten/emscripten.h>

#include <utility>

namespace {

std::function<bool(const std::string&, std::string&)> gWrite;
// In the page's memory file system, replaced by each save (the page script
// below names it too).
constexpr const char* kFile = "/volley-run.rec";

} // namespace

void OfferRecordingDownload(std::function<bool(const std::string&, std::string&)> write) {
    gWrite = std::move(write);
}

void SaveRecordingDownload() {
    std::string error;
    if (!gWrite) error = "this run keeps no recording";
    // An earlier error skips the writer, since calling an empty std::function throws; a writer
    // that fails without a message still gets one.
    if (error.empty() && !gWrite(kFile, error)) error = error.empty() ? "not written" : error;
    if (!error.empty()) {
        Log::Error("the recording could not be saved: " + error);
        return;
    }
    // The URL outlives the click by ten seconds because the browser may still be fetching the blob
    // after click() returns.
    EM_ASM({
        const bytes = Module.FS.readFile('/volley-run.rec');
        const url = URL.createObjectURL(new Blob([bytes], {
            type:
                'application/octet-stream'
        }));
        const link = document.createElement('a');
        link.href = url;
        link.download = 'volley-run.rec';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(
            function() { URL.revokeObjectURL(url); }, 10000);
    });
    Log::Info("the recording is saved as volley-run.rec");
}

extern "C" EMSCRIPTEN_KEEPALIVE void volley_save_recording() {
    SaveRecordingDownload();
}
