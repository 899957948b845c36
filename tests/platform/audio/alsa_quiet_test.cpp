/*
 * Checks what reaches the process's stderr when ALSA fails to open a sound device. The tests run a
 * piece of code with file descriptor 2 pointed at a temporary file, then compare the captured
 * text. ALSA is loaded at run time and asked for a PCM that does not exist, once while an
 * AlsaQuiet lives and once after it is gone. The other tests steer Audio::CreateDevice through
 * environment variables that are put back when the test ends.
 */
#include "platform/audio/AlsaQuiet.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

// What `run` writes to the process's stderr (file descriptor 2).
std::string CaptureStderr(const std::function<void()>& run) {
    // Sends text already buffered to the old destination, so it does not end up in the capture.
    std::fflush(stderr);
    // A writable array, because mkstemp replaces the X's in place with the name it picked.
    char path[] = "/tmp/volley_stderr_XXXXXX";
    int file = mkstemp(path);
    EXPECT_GE(file, 0);
    // Keeps a second descriptor for the real stderr, without which it could not be restored.
    // Redirecting the descriptor itself also catches what C libraries write.
    int saved = dup(2);
    dup2(file, 2);
    run();
    // Has to come before the descriptor is switched back, or buffered output of `run` would miss
    // the file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::remove(path);
    return text.str();
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, since a later setenv may invalidate the pointer getenv returned.
        // An empty optional means the variable was unset, which differs from set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the scope; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Asks ALSA for a PCM that exists nowhere, which it always reports on its error channel.
class AlsaLibrary {
public:
    // Opening the library at run time lets the test build and start on machines without ALSA. If
    // it is absent, both function pointers stay null and present() is false.
    AlsaLibrary() : handle_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        if (!handle_) return;
        open_ = reinterpret_cast<OpenFn>(dlsym(handle_, "snd_pcm_open"));
        close_ = reinterpret_cast<CloseFn>(dlsym(handle_, "snd_pcm_close"));
    }
    ~AlsaLibrary() {
        if (handle_) dlclose(handle_);
    }
    bool present() const { return open_ && close_; }
    // Call only when present() is true, as the function pointers are used unchecked. A PCM is
    // closed only if the open returned 0.
    void OpenMissingPcm() const {
        void* pcm = nullptr;
        if (open_(&pcm, "volley_no_such_pcm", 0, 0) == 0) close_(pcm);
    }

private:
    using OpenFn = int (*)(void**, const char*, int, int);
    using CloseFn = int (*)(void*);
    void* handle_;
    OpenFn open_ = nullptr;
    CloseFn close_ = nullptr;
};

TEST(AlsaQuiet, KeepsAlsaErrorsOffTheTerminalUntilDestroyed) {
    AlsaLibrary alsa;
    if (!alsa.present()) GTEST_SKIP() << "no ALSA library on this machine";

    const std::string quietOutput = CaptureStderr([&] {
        // Lives inside the lambda, so it is destroyed before the capture ends and before the
        // second capture starts.
        AlsaQuiet quiet;
        EXPECT_TRUE(quiet.active());
        alsa.OpenMissingPcm();
    });
    EXPECT_EQ(quietOutput, "");

    // Afterwards ALSA prints its own errors again.
    const std::string loudOutput = CaptureStderr([&] { alsa.OpenMissingPcm(); });
    // Shows that the empty output above was the work of AlsaQuiet, and that ALSA does report this
    // PCM.
    EXPECT_NE(loudOutput.find("volley_no_such_pcm"), std::string::npos) << loudOutput;
}

TEST(AlsaQuiet, AFailedDeviceIsOneWarningLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv device("AUDIODEV", "volley_no_such_pcm");
    Log::ClearLines();
    std::unique_ptr<Audio> audio;
    std::string error;
    const std::string output = CaptureStderr([&] { audio = Audio::CreateDevice(&error); });

    // A failed device still yields an Audio object, one that reports hasDevice() as false and
    // accepts Play().
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->hasDevice());
    // The one line the game writes, and nothing of ALSA's.
    EXPECT_EQ(output, "[warning] no sound: " + error + "\n");
    // The null backend still records what plays.
    audio->Play(SoundEffect::Coin);
    EXPECT_EQ(audio->played().size(), 1u);
}

TEST(AlsaQuiet, TheDummyDriverOpensWithoutANoise) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<Audio> audio;
    const std::string output = CaptureStderr([&] { audio = Audio::CreateDevice(); });
    EXPECT_TRUE(audio->hasDevice());
    EXPECT_EQ(output, "");
}

} // namespace
