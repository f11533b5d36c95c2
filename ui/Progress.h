// A progress window whose timing rules are shared by both builds: a Set does
// its work at most once every 50 ms; once 250 ms have passed since the
// construction it opens the window ("Working..."), which disables the other
// windows and lets pending events run at each such Set.
// A window asked for by Create opens at the next SetText, Set or SetFocus, so
// that it shows its text from the moment it appears. Opening it and changing
// its text let it paint before the caller's work goes on.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/FocusReturn.h"

namespace ui {

class ProgressPeer {
public:
    virtual ~ProgressPeer() = default;
    virtual void Open(const std::string& title, const std::string& text) = 0;  // disables other windows
    virtual void Update(const std::string& text, int pos, int total) = 0;
    virtual void Close() = 0;  // enables the other windows again
    virtual void PumpEvents() = 0;
};

class Progress {
public:
    static constexpr int64_t OpenAfterMs = 250;
    static constexpr int64_t UpdateEveryMs = 50;

    Progress();
    explicit Progress(const std::string& text);
    ~Progress();

    void Create();  // the window opens with the next SetText, Set or SetFocus
    void SetText(const std::string& text);
    void Set(int pos, int total);
    void SetFocus();
    void Close();
    void Cancel() { Close(); }
    bool IsOpen() const { return open; }

    // Milliseconds of a monotonic clock; tests put a fake clock here.
    static void SetClock(std::function<int64_t()> clock);
    static int64_t Now();

private:
    void OpenWindow();
    std::string text;
    int64_t start = 0, lastSet = 0;
    bool open = false, created = false;
    int pos = 0, total = 0;
    std::unique_ptr<ProgressPeer> peer;
    FocusReturn focusReturn;  // taken when the window opens
};

}  // namespace ui
