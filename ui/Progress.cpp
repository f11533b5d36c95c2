/*
 * Drives a backend progress peer from Set, SetText and SetFocus calls. The created flag records a
 * pending Create, and open records whether a peer exists. OpenWindow is the only place that makes
 * a peer; it takes the focus so that Close can give it back. Time comes from Now, which a test can
 * replace through SetClock.
 */
#include "ui/Progress.h"

#include <chrono>

#include "base/Translate.h"
#include "ui/Backend.h"

namespace ui {

namespace {

// Registered so that --export-tr lists it.
const char* const kWorkingTitle = base::RegisterInterfaceText("Working...");

// Stays empty until SetClock; while empty, Now reads steady_clock.
std::function<int64_t()>& Clock() {
    static std::function<int64_t()> clock;
    return clock;
}
}  // namespace

void Progress::SetClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }

int64_t Progress::Now() {
    if (Clock())
        return Clock()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Progress::Progress() : start(Now()), lastSet(start) {}

Progress::Progress(const std::string& t) : Progress() { text = t; }

Progress::~Progress() { Close(); }

void Progress::Create() {
    created = true;
    if (!text.empty())
        OpenWindow();
}

void Progress::SetText(const std::string& t) {
    text = t;
    if (open)
        peer->Update(text, pos, total);
    else if (created)
        OpenWindow();
}

void Progress::SetFocus() {
    if (created)
        OpenWindow();
}

void Progress::Set(int p, int t) {
    pos = p;
    total = t;
    // A pending Create opens the window at once and shows the values, even inside the throttle
    // interval.
    if (created && !open) {
        OpenWindow();
        if (open)
            peer->Update(text, pos, total);
    }
    int64_t now = Now();
    // lastSet starts at the construction time. With calls at 30 ms and 60 ms, only the one at 60
    // ms does any work.
    if (now - lastSet < UpdateEveryMs)
        return;
    lastSet = now;
    // For example, built at 0 ms, the window opens at the first Set that does work at 250 ms or
    // later.
    if (!open && now - start >= OpenAfterMs)
        OpenWindow();
    if (!open)
        return;
    peer->Update(text, pos, total);
    peer->PumpEvents();
}

void Progress::Close() {
    created = false;
    // Without an open window, Close only drops a pending Create.
    if (!open)
        return;
    open = false;
    peer->Close();
    peer.reset();
    focusReturn.GiveBack();
}

void Progress::OpenWindow() {
    if (open)
        return;
    peer = GetBackend().CreateProgress();
    // If the backend gives no peer, the progress stays windowless; a later call tries again.
    if (!peer)
        return;
    focusReturn.Take();
    std::string title = base::t_(kWorkingTitle);
    // The translated "Working..." title also serves as the text when none is set.
    peer->Open(title, text.empty() ? title : text);
    open = true;
}

}  // namespace ui
