// Keeps the ALSA library's own error lines off the terminal while SDL looks
// for a sound device: without a sound card ALSA prints a screenful of config
// errors before SDL reports the one failure the game warns about.
#pragma once

class AlsaQuiet {
public:
    // Drops ALSA's error lines until destroyed. Does nothing when the ALSA
    // library is not installed.
    AlsaQuiet();
    // Gives ALSA its own error printing back.
    ~AlsaQuiet();
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

    // True when ALSA's lines are being dropped.
    bool active() const { return setHandler_ != nullptr; }

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library_ = nullptr;
    int (*setHandler_)(Handler) = nullptr;
};
