// SPDX-License-Identifier: MIT
#include "mag_feed/mag_feed_timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvenik {
namespace {

using ::testing::ElementsAreArray;

// Writes down every effect the timer asks for, in order; the alarm's
// announcements beside them, each with the number of effects before it.
class RecordingView : public MagFeedView {
public:
    // Grows until a test clears it. Both tests clear it before each tick, so what stands here
    // afterwards belongs to that one tick. StateTable also clears it before each step.
    std::vector<std::string> effects;
    struct Announcement {
        std::string text;
        // The size of effects at the moment of the call. If it still equals effects.size() once
        // the tick has returned, no effect came after the announcement.
        std::size_t after;
    };
    std::vector<Announcement> announcements;

    void SetCaption(const std::string& text) override { effects.push_back("Caption " + text); }
    // The flag is folded into the word, so the expected lists can tell unlocking from locking by
    // plain string comparison.
    void EnableSettings(bool enable) override { effects.push_back(enable ? "Enable" : "Disable"); }
    void SetElapsedText(const std::string& text) override { effects.push_back("Elapsed " + text); }
    void SetPeriodText(const std::string& text) override { effects.push_back("Period " + text); }
    void StartTicking() override { effects.push_back("StartTicking"); }
    void StopTicking() override { effects.push_back("StopTicking"); }
    void PlaySoundFile(const std::string& path) override { effects.push_back("Play " + path); }
    void Beep() override { effects.push_back("Beep"); }
    // Kept out of effects on purpose: StateTable compares effects exactly, and an announcement
    // pushed there would break every alarm row.
    void AnnounceAlarm(const std::string& text) override {
        announcements.push_back({text, effects.size()});
    }
};

// Matches the strings that Beep() and PlaySoundFile() above write. If their wording changes, this
// must change too, or alarms go uncounted in StateTable.
bool IsAlert(const std::string& effect) {
    return effect == "Beep" || effect.starts_with("Play ");
}

enum class Op { Position, StartStop, Tick, Sound, Reset, Shutdown };

// One call on the timer, or a run of ticks, with what the view must have been asked for. The
// helpers below fill it by position, so reordering the fields means reordering their braces.
struct Step {
    Op op;
    int n = 1; // the position for Position, the number of ticks for Tick
    // Passed to StartStop() as well as Tick(); repeat goes to Tick() alone.
    bool skip = false;
    bool repeat = false;
    std::string path;
    // The exact effects of the step; for a run of ticks, those of its last tick.
    std::vector<std::string> effects;
};

Step Position(int position, std::vector<std::string> effects) {
    return {Op::Position, position, false, false, {}, std::move(effects)};
}
Step Press(bool skip, std::vector<std::string> effects) {
    return {Op::StartStop, 1, skip, false, {}, std::move(effects)};
}
// The two flags hold for the whole run, so a box changed midway needs a second Ticks step. A
// non-repeating alarm must fall on the last tick of its run: the earlier ticks may show the count
// or sound an alert, and the effects of a stop there would fail the test.
Step Ticks(int n, bool skip, bool repeat, std::vector<std::string> last) {
    return {Op::Tick, n, skip, repeat, {}, std::move(last)};
}
// Choosing a sound must ask nothing of the view, hence the empty effects. The path shows up later,
// in the Play effect of an alarm and in End::sound.
Step Sound(std::string path) {
    return {Op::Sound, 1, false, false, std::move(path), {}};
}
// Reset must be silent too: a Period or Elapsed effect here would fail the step.
Step ResetStep() {
    return {Op::Reset, 1, false, false, {}, {}};
}
Step ShutdownStep(std::vector<std::string> effects) {
    return {Op::Shutdown, 1, false, false, {}, std::move(effects)};
}

// The timer's own state after the last step, read through its getters. It catches slips that leave
// no trace in the effects, such as a count that was not cleared.
struct End {
    bool running;
    // Ticks since the start, back at 0 after a stop or a shutdown. It runs on through repeated
    // alarms: 269 after the third alarm at 90 seconds.
    int count;
    // In seconds, 30 for each slider position: position 3 gives 90, position 20 gives 600.
    int period;
    // The place within the current period. It is 0 after a start, 2 after the first tick and 90 on
    // tick 89, the alarm at 90 seconds; with repeat it is 90 again on ticks 179 and 269. Unlike
    // the count it survives a stop: 40 ticks and a manual stop leave 41.
    int phase;
    std::string sound;
};

// Each case gets a timer and a view of its own, so the rows are independent and may be reordered.
struct Case {
    const char* name;
    std::vector<Step> steps;
    // Numbers of the Tick calls (counted from 1 over the whole case) that
    // sounded an alert.
    std::vector<int> alertTicks;
    End end;
};

// The display reads 1sec before any tick has come, so after n ticks it reads n + 1. That is why an
// alarm that shows 90sec falls on tick 89.
const std::vector<std::string> kStart = {"Disable", "Caption マグエサ動作中", "StartTicking",
                                         "Elapsed 1sec"};
const std::vector<std::string> kStartSkipped = {"Disable", "Caption マグエサ動作中",
                                                "StartTicking"};
// Shared by the manual stop and the alarm's stop. A shutdown is expected to give just the last two
// entries.
const std::vector<std::string> kStop = {"Enable", "Caption マグエサ停止", "StopTicking",
                                        "Elapsed -"};

// The full effects of an alarm tick without repeat: the last count, the stop, then the alert.
// AlarmStop("90sec", "Beep") gives six entries: Elapsed 90sec, Enable, the caption, StopTicking,
// Elapsed - and Beep.
std::vector<std::string> AlarmStop(const std::string& display, const std::string& alert) {
    std::vector<std::string> effects;
    // An empty display stands for a tick with skip set, which writes no count; the stop still
    // writes its dash.
    if (!display.empty())
        effects.push_back("Elapsed " + display);
    effects.insert(effects.end(), kStop.begin(), kStop.end());
    effects.push_back(alert);
    return effects;
}

// Compared as text and never opened, so the file need not exist. The name outside ASCII shows that
// the path reaches the view unchanged.
const std::string kWav = "/home/user/sounds/ベル.wav";

// For a period of P seconds the first alarm falls on tick P - 1, and with repeat the next ones
// follow every P ticks: 89, 179, 269 for 90 seconds. A restart begins afresh and takes P - 1 ticks
// again, so two single alarms fall on 89 and 178, not 179.
const std::vector<Case> kCases = {
    {"opening: set time 90秒, idle, nothing counted",
     {Position(3, {"Period 90秒"}), ResetStep()},
     {},
     {false, 0, 90, 0, ""}},
    {"start shows 1sec after disabling the settings and starting the ticks",
     {Press(false, kStart)},
     {},
     {true, 0, 90, 0, ""}},
    {"start with skip leaves the display alone",
     {Press(true, kStartSkipped)},
     {},
     {true, 0, 90, 0, ""}},
    {"a plain tick shows tick count + 1",
     {Press(false, kStart), Ticks(1, false, false, {"Elapsed 2sec"})},
     {},
     {true, 1, 90, 2, ""}},
    {"a skipped tick counts but shows nothing",
     {Press(true, kStartSkipped), Ticks(1, true, false, {})},
     {},
     {true, 1, 90, 2, ""}},
    {"manual stop: settings back, caption, stop sequence, no alert",
     {Press(false, kStart), Ticks(40, false, false, {"Elapsed 41sec"}), Press(false, kStop)},
     {},
     {false, 0, 90, 41, ""}},
    {"alarm on tick 89 without repeat: stop first, then the beep",
     {Press(false, kStart), Ticks(88, false, false, {"Elapsed 89sec"}),
      Ticks(1, false, false, AlarmStop("90sec", "Beep"))},
     {89},
     {false, 0, 90, 90, ""}},
    {"alarm with a chosen file plays it",
     {Sound(kWav), Press(false, kStart),
      Ticks(89, false, false, AlarmStop("90sec", "Play " + kWav))},
     {89},
     {false, 0, 90, 90, kWav}},
    {"alarm with skip: same tick, display touched only by the stop",
     {Press(true, kStartSkipped), Ticks(89, true, false, AlarmStop("", "Beep"))},
     {89},
     {false, 0, 90, 90, ""}},
    {"skip changed during a run is read at every tick",
     {Press(true, kStartSkipped), Ticks(5, true, false, {}),
      Ticks(1, false, false, {"Elapsed 7sec"}), Ticks(1, true, false, {})},
     {},
     {true, 7, 90, 8, ""}},
    {"repeat: alarms on 89, 179, 269, the display keeps counting",
     {Press(false, kStart), Ticks(89, false, true, {"Elapsed 90sec", "Beep"}),
      Ticks(1, false, true, {"Elapsed 91sec"}),
      Ticks(179, false, true, {"Elapsed 270sec", "Beep"})},
     {89, 179, 269},
     {true, 269, 90, 90, ""}},
    {"repeat is read only on the alarm tick: set before, clear on it",
     {Press(false, kStart), Ticks(88, false, true, {"Elapsed 89sec"}),
      Ticks(1, false, false, AlarmStop("90sec", "Beep"))},
     {89},
     {false, 0, 90, 90, ""}},
    {"repeat checked during a run keeps the second run going",
     {Press(false, kStart), Ticks(88, false, false, {"Elapsed 89sec"}),
      Ticks(1, false, true, {"Elapsed 90sec", "Beep"})},
     {89},
     {true, 89, 90, 90, ""}},
    {"repeat cleared during a run stops at the next alarm",
     {Press(false, kStart), Ticks(89, false, true, {"Elapsed 90sec", "Beep"}),
      Ticks(90, false, false, AlarmStop("180sec", "Beep"))},
     {89, 179},
     {false, 0, 90, 90, ""}},
    {"a sound chosen during a run is used from the next alarm",
     {Press(false, kStart), Ticks(89, false, true, {"Elapsed 90sec", "Beep"}), Sound(kWav),
      Ticks(90, false, true, {"Elapsed 180sec", "Play " + kWav})},
     {89, 179},
     {true, 179, 90, 90, kWav}},
    {"stop and restart: display from 1sec, first alarm again on P - 1",
     {Press(false, kStart), Ticks(50, false, false, {"Elapsed 51sec"}), Press(false, kStop),
      Press(false, kStart), Ticks(1, false, false, {"Elapsed 2sec"}),
      Ticks(88, false, false, AlarmStop("90sec", "Beep"))},
     {50 + 89},
     {false, 0, 90, 90, ""}},
    {"restart after an alarm counts a whole period again",
     {Press(false, kStart), Ticks(89, false, false, AlarmStop("90sec", "Beep")),
      Press(false, kStart), Ticks(89, false, false, AlarmStop("90sec", "Beep"))},
     {89, 178},
     {false, 0, 90, 90, ""}},
    {"shutdown while running: stop sequence only, no alert, caption untouched",
     {Press(false, kStart), Ticks(10, false, false, {"Elapsed 11sec"}),
      ShutdownStep({"StopTicking", "Elapsed -"})},
     {},
     {true, 0, 90, 11, ""}},
    {"shutdown while idle does nothing",
     {Press(false, kStart), Press(false, kStop), ShutdownStep({})},
     {},
     {false, 0, 90, 0, ""}},
    {"a tick while idle counts nothing", {Ticks(3, false, false, {})}, {}, {false, 0, 90, 0, ""}},
    {"reset forgets the sound",
     {Sound(kWav), ResetStep(), Press(false, kStart),
      Ticks(89, false, false, AlarmStop("90sec", "Beep"))},
     {89},
     {false, 0, 90, 90, ""}},
    {"position 1: 30秒, alarm on tick 29",
     {Position(1, {"Period 30秒"}), Press(false, kStart),
      Ticks(29, false, false, AlarmStop("30sec", "Beep"))},
     {29},
     {false, 0, 30, 30, ""}},
    {"position 1 with repeat: ticks 29, 59, 89",
     {Position(1, {"Period 30秒"}), Press(false, kStart),
      Ticks(89, false, true, {"Elapsed 90sec", "Beep"})},
     {29, 59, 89},
     {true, 89, 30, 30, ""}},
    {"position 3 with repeat: ticks 89, 179, 269",
     {Position(3, {"Period 90秒"}), Press(false, kStart),
      Ticks(269, false, true, {"Elapsed 270sec", "Beep"})},
     {89, 179, 269},
     {true, 269, 90, 90, ""}},
    {"position 20: 600秒, alarm on tick 599",
     {Position(20, {"Period 600秒"}), Press(false, kStart),
      Ticks(598, false, false, {"Elapsed 599sec"}),
      Ticks(1, false, false, AlarmStop("600sec", "Beep"))},
     {599},
     {false, 0, 600, 600, ""}},
    {"position 20 with repeat: ticks 599, 1199, 1799",
     {Position(20, {"Period 600秒"}), Press(false, kStart),
      Ticks(1799, false, true, {"Elapsed 1800sec", "Beep"})},
     {599, 1199, 1799},
     {true, 1799, 600, 600, ""}},
    {"positions below the slider's range count as 1",
     {Position(0, {"Period 30秒"}), Position(-7, {"Period 30秒"}), Press(false, kStart),
      Ticks(29, false, false, AlarmStop("30sec", "Beep"))},
     {29},
     {false, 0, 30, 30, ""}},
    {"positions above the slider's range count as 20",
     {Position(21, {"Period 600秒"}), Position(1000, {"Period 600秒"})},
     {},
     {false, 0, 600, 0, ""}},
};

TEST(MagFeedTimerTest, StateTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordingView view;
        MagFeedTimer timer(view);
        // As the dialog opens.
        timer.SetPosition(MagFeedTimer::kDefaultPosition);
        // The rows without a Position step expect a period of 90, so they lean on the default
        // position being 3.
        timer.Reset();

        std::vector<int> alertTicks;
        // Never set back by a stop, which is why the restart row expects its alarm at 50 + 89 =
        // 139.
        int tickNumber = 0;
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            const Step& step = c.steps[s];
            SCOPED_TRACE("step " + std::to_string(s + 1));
            // Also drops what the opening calls above wrote, so the first step is judged on its
            // own effects.
            view.effects.clear();
            switch (step.op) {
            case Op::Position:
                timer.SetPosition(step.n);
                break;
            case Op::StartStop:
                timer.StartStop(step.skip);
                break;
            case Op::Sound:
                timer.SetSoundPath(step.path);
                break;
            case Op::Reset:
                timer.Reset();
                break;
            case Op::Shutdown:
                timer.Shutdown();
                break;
            case Op::Tick:
                for (int i = 0; i < step.n; ++i) {
                    // Leaves just this tick's effects in the view; those of the last tick stay for
                    // the exact comparison after the switch.
                    view.effects.clear();
                    timer.Tick(step.skip, step.repeat);
                    ++tickNumber;
                    // One flag per tick, so a tick that sounded twice would still be listed once;
                    // the exact effects catch that on the last tick of a run.
                    bool alerted = false;
                    for (const std::string& e : view.effects)
                        alerted = alerted || IsAlert(e);
                    if (alerted)
                        alertTicks.push_back(tickNumber);
                    // Leaves the tick loop, not the switch. The last tick may hold a stop
                    // sequence, which the looser check below would reject.
                    if (i + 1 == step.n)
                        break;
                    // Ticks inside a run only ever show the count and, on an
                    // alarm with repeat, sound.
                    for (const std::string& e : view.effects) {
                        // With skip set even an Elapsed effect fails here, so hidden ticks are
                        // checked throughout the run.
                        EXPECT_TRUE(IsAlert(e) || (!step.skip && e.starts_with("Elapsed ")))
                            << "tick " << tickNumber << ": " << e;
                    }
                }
                break;
            }
            // Order and length both count: a missing, extra or swapped effect fails.
            EXPECT_THAT(view.effects, ElementsAreArray(step.effects));
        }
        // Finds alarms buried inside a run. Ticks(89) at position 1 compares the effects of tick
        // 89 alone, and the alarms on 29 and 59 are proved here.
        EXPECT_THAT(alertTicks, ElementsAreArray(c.alertTicks));
        // The row that shuts down a running timer expects true here with a count of 0: Shutdown()
        // ends the ticking but leaves the running state as it was.
        EXPECT_EQ(timer.IsRunning(), c.end.running);
        EXPECT_EQ(timer.TickCount(), c.end.count);
        EXPECT_EQ(timer.Period(), c.end.period);
        EXPECT_EQ(timer.Phase(), c.end.phase);
        EXPECT_EQ(timer.SoundPath(), c.end.sound);
    }
}

// Every alarm, and nothing else, is announced beyond the window, right after
// its sound, with the period in the text.
TEST(MagFeedTimerTest, EachAlarmIsAnnouncedAfterItsSound) {
    struct Run {
        const char* name;
        int position;
        bool repeat;
        std::string sound;
        int ticks;
        // One text for each alarm, in order. 1799 ticks at 600 seconds cover the alarms on 599,
        // 1199 and 1799, hence three; 88 ticks at 90 seconds end one short of the first, hence
        // none.
        std::vector<std::string> texts;
    };
    const Run runs[] = {
        {"one alarm at the default", 3, false, "", 89, {"90秒が経ちました"}},
        {"a chosen file at 30 seconds", 1, false, kWav, 29, {"30秒が経ちました"}},
        {"repeat at 10 minutes",
         20,
         true,
         "",
         1799,
         {"600秒が経ちました", "600秒が経ちました", "600秒が経ちました"}},
        {"a tick short of the alarm", 3, true, "", 88, {}},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        RecordingView view;
        MagFeedTimer timer(view);
        timer.SetPosition(r.position);
        timer.Reset();
        // Must come after Reset(), which forgets the sound. An empty path makes the alarm beep.
        timer.SetSoundPath(r.sound);
        timer.StartStop(false);
        std::vector<std::string> texts;
        for (int i = 0; i < r.ticks; ++i) {
            view.effects.clear();
            // Cleared along with effects, since an announcement's position is counted from the
            // start of the same tick.
            view.announcements.clear();
            timer.Tick(false, r.repeat);
            for (const RecordingView::Announcement& a : view.announcements) {
                texts.push_back(a.text);
                // Fatal, because back() below must not be called on an empty vector.
                ASSERT_FALSE(view.effects.empty());
                // Together with the next check this puts the announcement directly after the
                // sound. A single alarm at 90 seconds has six effects with the beep last, so the
                // position must be 6.
                EXPECT_EQ(a.after, view.effects.size()) << "the sound is not the last effect";
                EXPECT_TRUE(IsAlert(view.effects.back())) << view.effects.back();
            }
        }
        EXPECT_THAT(texts, ElementsAreArray(r.texts));
        // A manual stop and a shutdown announce nothing.
        view.announcements.clear();
        // Stops the timer in the runs where it is still going, and Shutdown() then finds it idle.
        // After a single alarm the timer has already stopped, so this starts it again and
        // Shutdown() meets it running. Both ways must stay silent.
        timer.StartStop(false);
        timer.Shutdown();
        EXPECT_TRUE(view.announcements.empty());
    }
}

} // namespace
} // namespace talvenik
