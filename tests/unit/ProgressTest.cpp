/*
 * Drives Progress with a fake clock and compares the open, update, pump and close events that the
 * headless backend records. Each test moves the fixture's now before it calls Progress, so the
 * times Progress sees are exact offsets from 1000.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/Progress.h"
#include "ui/headless/HeadlessBackend.h"

using namespace ui;

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Progress reads the time only through this clock here, so each test step sets now first.
        // TearDown's nullptr puts the normal clock back for later tests.
        Progress::SetClock([this] { return now; });
    }
    void TearDown() override { Progress::SetClock(nullptr); }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : session.backend.progressEvents)
            out.push_back(e.what == "update" ? "update " + std::to_string(e.pos) : e.what);
        return out;
    }
    int64_t now = 1000;
    HeadlessSession session;
};

TEST_F(ProgressTest, OpensAfter250msAndWorksAtMostEvery50ms) {
    struct Step {
        int64_t at;
        int pos;
    };
    {
        // Leaving this scope destroys p, which gives the final close in the expected list.
        Progress p;
        const Step steps[] = {{10, 1}, {49, 2}, {60, 3}, {240, 4}, {249, 5}, {290, 6}, {300, 7}, {341, 8}};
        for (const Step& s : steps) {
            now = 1000 + s.at;
            p.Set(s.pos, 10);
        }
        EXPECT_TRUE(p.IsOpen());
    }
    // 60: works, window not yet due; 240: works; 249: too soon; 290: opens;
    // 300: too soon; 341: works.
    EXPECT_EQ(Events(), (std::vector<std::string>{"open", "update 6", "pump", "update 8", "pump", "close"}));
    EXPECT_EQ(session.backend.progressEvents[0].title, "Working...");
    EXPECT_EQ(session.backend.pumpCount, 2);
}

TEST_F(ProgressTest, AShortRunShowsNothing) {
    {
        Progress p;
        // Positions run from 0 to 235 at times up to 1235, all under the 250 ms before a window
        // opens. A Close on a window that never opened records nothing.
        for (int i = 0; i < 240; i += 5) {
            now = 1000 + i;
            p.Set(i, 240);
        }
        p.Close();
    }
    EXPECT_TRUE(Events().empty());
}

// The window asked for by Create opens with its text, never with a stand-in.
TEST_F(ProgressTest, CreateOpensWithTheTextSetAfterIt) {
    Progress p;
    p.Create();
    EXPECT_TRUE(Events().empty());
    p.SetText("Saving 'de.tr'");
    p.Set(0, 0);
    p.SetFocus();
    p.Cancel();
    EXPECT_EQ(Events(), (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(session.backend.progressEvents[0].text, "Saving 'de.tr'");
    EXPECT_FALSE(p.IsOpen());
}

TEST_F(ProgressTest, CreateWithoutTextOpensAtTheNextSetOrSetFocus) {
    for (int viaSet : {0, 1}) {
        session.backend.progressEvents.clear();
        Progress p;
        p.Create();
        if (viaSet)
            p.Set(0, 0);
        else
            p.SetFocus();
        EXPECT_TRUE(p.IsOpen());
        p.Close();
        ASSERT_FALSE(session.backend.progressEvents.empty());
        EXPECT_EQ(session.backend.progressEvents[0].text, "Working...");
    }
}

}  // namespace
