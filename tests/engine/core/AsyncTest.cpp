// Main-thread coroutines in virtual time: waits, time-outs, combinators,
// cancellation and owner lifetimes.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using engine::CompletionSource;
using engine::Delay;
using engine::Scheduler;
using engine::Task;
using engine::Time;
using engine::TimeKind;

using Log = std::vector<std::string>;

// Runs each test on clocks it moves by hand. Time and Scheduler are global, so both are cleared
// before and after each test, and nothing waiting in one test can resume in the next.
class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // The lambda reads the fixture's own field, so it must not outlive the fixture; TearDown
        // takes it out again.
        Time::SetRealClock([this] { return now; });
        Scheduler::Clear();
    }
    void TearDown() override {
        // Clearing comes first because tests may end with coroutines still waiting. The count
        // after it then shows that none escaped the scheduler.
        Scheduler::Clear();
        EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
        Time::SetRealClock(nullptr);
        Time::Reset();
    }
    // One frame of dt seconds, as the app loop runs it.
    void Step(float dt = 1.0f, int frames = 1) {
        // The order matters: the clocks move before the Tick, so a wait that ends within this
        // frame is resumed in it and not one frame late. Step(0.25f, 7) advances 1.75 s in seven
        // ticks.
        for (int i = 0; i < frames; ++i) {
            now += dt;
            Time::BeginFrame(dt);
            Scheduler::Tick();
        }
    }
    // Starts well above zero, so a wait has to count from the moment it began: a 2 s delay
    // compared with the bare clock value would be over at once.
    double now = 100.0;
};

// Sets a flag when its frame is destroyed, finished or not.
struct FrameGuard {
    // Not owned. The flag must outlive the coroutine, whose frame may be destroyed as late as
    // TearDown, unless the test ends the coroutine earlier.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// The result says only whether the answer came within 20 s of real time; the answer's own value is
// dropped. The log shows how far the body has run.
Task<bool> AwaitWithTimeout(Task<bool> answer, Log* log) {
    log->push_back("waiting");
    bool inTime = co_await engine::WithTimeout(answer, 20);
    log->push_back(inTime ? "in time" : "timed out");
    co_return inTime;
}

TEST_F(AsyncTest, WithTimeoutResolvesFalseAfterTwentySecondsOfRealTime) {
    CompletionSource<bool> never;
    Log log;
    Task<bool> flow = AwaitWithTimeout(never.Task(), &log);
    // The same wait without a coroutine around it, so the combinator and its resumption of an
    // awaiter are checked separately.
    Task<bool> bare = engine::WithTimeout(never.Task(), 20);
    EXPECT_EQ(log, (Log{"waiting"})) << "a task runs up to its first wait at once";
    // Game time is frozen; the real clock alone decides.
    Time::SetTimeScale(0);
    // 19 steps of 1 s stay just below the limit of 20 and the next step reaches it, so a time-out
    // that is one frame early or late fails.
    Step(1.0f, 19);
    EXPECT_FALSE(flow.IsFinished());
    EXPECT_FALSE(bare.IsFinished());
    Step(1.0f);
    ASSERT_TRUE(flow.IsDone());
    EXPECT_FALSE(flow.Result());
    ASSERT_TRUE(bare.IsDone());
    EXPECT_FALSE(bare.Result());
    EXPECT_EQ(log, (Log{"waiting", "timed out"}));
    // A late answer changes nothing.
    never.SetResult(true);
    Step();
    EXPECT_FALSE(flow.Result());
    EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
}

TEST_F(AsyncTest, WithTimeoutResolvesTrueWhenCompletedEarlier) {
    CompletionSource<bool> answer;
    Log log;
    Task<bool> flow = AwaitWithTimeout(answer.Task(), &log);
    Task<bool> bare = engine::WithTimeout(answer.Task(), 20);
    Step(1.0f, 5);
    answer.SetResult(false);  // the value does not matter, only that it came
    EXPECT_TRUE(bare.IsDone()) << "the combinator finishes with the task";
    EXPECT_TRUE(bare.Result());
    EXPECT_FALSE(flow.IsFinished()) << "coroutines resume from the next Tick only";
    Step();
    ASSERT_TRUE(flow.IsDone());
    EXPECT_TRUE(flow.Result());
    // Runs well past the 20 s limit: the timer of a wait already answered must not turn the result
    // into false.
    Step(1.0f, 30);
    EXPECT_TRUE(flow.Result());
    EXPECT_EQ(log, (Log{"waiting", "in time"}));
    // Already finished, or a zero time-out.
    EXPECT_TRUE(engine::WithTimeout(answer.Task(), 0).Result());
    CompletionSource<> pending;
    Task<bool> zero = engine::WithTimeout(pending.Task(), 0);
    EXPECT_TRUE(zero.IsDone());
    EXPECT_FALSE(zero.Result());
    // A cancelled task does not count as in time.
    CompletionSource<int> dropped;
    Task<bool> c = engine::WithTimeout(dropped.Task(), 20);
    dropped.TrySetCanceled();
    EXPECT_TRUE(c.IsDone());
    EXPECT_FALSE(c.Result());
}

// The name is taken by value, so the copy lives in the coroutine frame. A reference would dangle
// after the first wait, as callers pass temporaries made from literals.
Task<> WaitAndNote(double seconds, TimeKind kind, Log* log, std::string name) {
    co_await Delay(seconds, kind);
    log->push_back(name);
}

TEST_F(AsyncTest, DelaysRunOnTheirOwnClocks) {
    Log log;
    // The returned tasks are dropped on purpose: a coroutine keeps running without anyone holding
    // its handle.
    WaitAndNote(2, TimeKind::Real, &log, "real");
    WaitAndNote(2, TimeKind::Unscaled, &log, "unscaled");
    WaitAndNote(2, TimeKind::Scaled, &log, "scaled");
    Time::SetTimeScale(0);
    // Frames pass but no real time: only the unscaled clock moves.
    for (int i = 0; i < 4; ++i) {
        // Four frames of 0.5 s give the unscaled clock its 2 s. The real clock stands still
        // because now is not touched, and the scaled one because its scale is 0. Step() would move
        // the real clock too.
        Time::BeginFrame(0.5f);
        Scheduler::Tick();
    }
    EXPECT_EQ(log, (Log{"unscaled"}));
    // The other way round: 2 s of real time in a frame of length zero, so only the real delay can
    // end.
    now += 2;
    Time::BeginFrame(0);
    Scheduler::Tick();
    EXPECT_EQ(log, (Log{"unscaled", "real"}));
    Time::SetTimeScale(1);
    // The scaled delay gained nothing while frozen, so it still needs its full 2 s: seven frames
    // make 1.75 s and the eighth completes it.
    Step(0.25f, 7);
    EXPECT_EQ(log.size(), 2u);
    Step(0.25f);
    EXPECT_EQ(log, (Log{"unscaled", "real", "scaled"}));
}

TEST_F(AsyncTest, FrameTimesThatSumToTheDelayFinishOnTime) {
    Log log;
    WaitAndNote(1, TimeKind::Unscaled, &log, "done");
    // 1/60 has no exact float value, so sixty of them may add up to slightly less than 1. The
    // delay must still end on the 60th frame, and not on the 59th at about 0.983 s.
    Step(1.0f / 60, 59);
    EXPECT_TRUE(log.empty());
    Step(1.0f / 60);
    EXPECT_EQ(log, (Log{"done"}));
}

TEST_F(AsyncTest, ZeroDelayAndNextFrame) {
    Log log;
    // The log is a parameter and not a capture: parameters are copied into the coroutine frame,
    // while captures stay in the lambda object and are lost if it dies first.
    auto flow = [](Log* l) -> Task<> {
        co_await Delay(0);
        l->push_back("after zero delay");
        co_await engine::NextFrame();
        l->push_back("next frame");
    };
    Task<> t = flow(&log);
    EXPECT_EQ(log, (Log{"after zero delay"}));
    Step();
    EXPECT_EQ(log, (Log{"after zero delay", "next frame"}));
    EXPECT_TRUE(t.IsDone());
}

TEST_F(AsyncTest, ACoroutineThatNeverWaitsFinishesInsideTheCall) {
    auto instant = []() -> Task<int> { co_return 5; };
    Task<int> t = instant();
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 5);
    // co_await binds tighter than +, so this adds 1 to the awaited 5 and returns 6.
    auto chained = [](Task<int> done) -> Task<int> { co_return co_await done + 1; };
    EXPECT_EQ(chained(t).Result(), 6) << "awaiting a finished task does not wait";
    EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
}

Task<int> Leaf(Log* log) {
    co_await Delay(1);
    log->push_back("leaf");
    co_return 21;
}

// Waits only through Leaf, so it can go on only when the leaf's end is passed up to it: 21 becomes
// 42.
Task<int> Middle(Log* log) {
    int v = co_await Leaf(log);
    log->push_back("middle");
    co_return v * 2;
}

TEST_F(AsyncTest, AwaitedChainsFinishWithinOneTick) {
    Log log;
    Task<int> top = Middle(&log);
    EXPECT_FALSE(top.IsDone());
    EXPECT_EQ(top.Result(), 0) << "no result before done";
    // A single step has to do for both levels: the leaf's delay ends, and its awaiter resumes in
    // the same Tick. Otherwise every level of nesting would cost a frame.
    Step();
    ASSERT_TRUE(top.IsDone());
    EXPECT_EQ(top.Result(), 42);
    EXPECT_EQ(log, (Log{"leaf", "middle"}));
    EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
}

TEST_F(AsyncTest, WhenAnyAnswersTheFirstToFinish) {
    CompletionSource<bool> waiter;
    // The answer is the position of the argument that finished first: 0 for the source, 1 for the
    // delay.
    Task<int> a = engine::WhenAny(waiter.Task(), Delay(20));
    Step(1.0f, 3);
    waiter.SetResult(true);
    EXPECT_EQ(a.Result(), 0);

    CompletionSource<bool> silent;
    Task<int> b = engine::WhenAny(silent.Task(), Delay(20));
    Step(1.0f, 19);
    EXPECT_FALSE(b.IsDone());
    Step();
    ASSERT_TRUE(b.IsDone());
    EXPECT_EQ(b.Result(), 1);

    // Both already finished: the first.
    EXPECT_EQ(engine::WhenAny(Delay(0), Delay(0)).Result(), 0);
    // A cancelled task counts as finished.
    CompletionSource<> gone;
    Task<int> c = engine::WhenAny(Delay(5), gone.Task());
    gone.TrySetCanceled();
    EXPECT_EQ(c.Result(), 1);
}

TEST_F(AsyncTest, CompletionSourceFirstResultWins) {
    CompletionSource<std::string> cs;
    Task<std::string> t = cs.Task();
    EXPECT_FALSE(t.IsFinished());
    EXPECT_TRUE(cs.TrySetResult("first"));
    EXPECT_FALSE(cs.TrySetResult("second"));
    // SetResult on a finished source is ignored without a word; the Try forms report the same
    // refusal by returning false.
    cs.SetResult("third");
    EXPECT_FALSE(cs.TrySetCanceled());
    EXPECT_EQ(t.Result(), "first");
    CompletionSource<> v;
    EXPECT_TRUE(v.TrySetResult());
    EXPECT_FALSE(v.TrySetResult());
    EXPECT_TRUE(v.Task().IsDone());
}

Task<> GuardedWait(bool* destroyed, Log* log, Task<> inner) {
    // Declared before the wait, so it is alive while the coroutine is suspended and its destructor
    // shows when the frame goes. "resumed" is logged only if the inner task ended normally.
    FrameGuard guard{destroyed};
    co_await inner;
    log->push_back("resumed");
}

TEST_F(AsyncTest, CancelStopsAWaitingTaskAtOnceAndItsAwaitersToo) {
    bool destroyed = false;
    Log log;
    Task<> inner = Delay(1);
    Task<> t = GuardedWait(&destroyed, &log, inner);
    auto outerFlow = [](Task<> awaited, Log* l) -> Task<> {
        co_await awaited;
        l->push_back("outer resumed");
    };
    Task<> outer = outerFlow(t, &log);
    // Only t and outer count: a plain Delay is a task but not a live coroutine.
    EXPECT_EQ(Scheduler::LiveTaskCount(), 2u);
    t.Cancel();
    EXPECT_TRUE(destroyed) << "the waiting frame is destroyed at once";
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_FALSE(t.IsDone());
    EXPECT_TRUE(outer.IsCancelled()) << "awaiting a cancelled task cancels the awaiter";
    // Passes the moment at which the inner delay would have ended, to show that it no longer
    // resumes the destroyed frame.
    Step(1.0f, 3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
    t.Cancel();  // again: nothing
    // A task built without a coroutine reads as cancelled, and cancelling it does nothing.
    Task<> empty;
    EXPECT_TRUE(empty.IsCancelled());
    empty.Cancel();
}

TEST_F(AsyncTest, CancelledCompletionSourceCancelsItsAwaiters) {
    bool destroyed = false;
    Log log;
    CompletionSource<> cs;
    // No Tick runs before the checks below: cancelling the source has to destroy the waiting frame
    // within the call itself.
    Task<> t = GuardedWait(&destroyed, &log, cs.Task());
    cs.TrySetCanceled();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(t.IsCancelled());
    // Awaiting an empty or already cancelled task stops the coroutine at
    // that point; it is cleaned up by the next Tick.
    bool destroyed2 = false;
    Task<> t2 = GuardedWait(&destroyed2, &log, Task<>());
    EXPECT_FALSE(t2.IsFinished());
    Step();
    EXPECT_TRUE(destroyed2);
    EXPECT_TRUE(t2.IsCancelled());
    EXPECT_TRUE(log.empty());
}

// Bound to the token by taking it; the body never needs to look at it.
Task<> TokenWait(engine::CancellationToken /*token*/, Log* log) {
    co_await Delay(1);
    log->push_back("first");
    co_await Delay(1);
    log->push_back("second");
}

TEST_F(AsyncTest, CancellationTokenParameterStopsTheCoroutine) {
    engine::CancellationSource source;
    Log log;
    Task<> t = TokenWait(source.Token(), &log);
    Step();
    EXPECT_EQ(log, (Log{"first"}));
    // Comes during the second wait, so the part already run stays in the log and only the rest is
    // cut off.
    source.Cancel();
    Step(1.0f, 3);
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_TRUE(source.IsCancellationRequested());
    // A token without a source never asks for cancellation, so it can be passed where none is
    // wanted.
    EXPECT_FALSE(engine::CancellationToken().IsCancellationRequested());
}

// A component whose member coroutines touch its fields after waiting.
class Blinker : public engine::Component {
public:
    // The field is reached through this after each wait, and the coroutine does not keep the
    // component alive. It is sound only because destroying the component cancels the coroutine.
    Task<> Blink(double seconds) {
        co_await Delay(seconds);
        ++blinks;
        co_await Delay(seconds);
        ++blinks;
    }
    Task<int> Count() {
        co_await engine::NextFrame();
        // Reads the field after the wait, so it returns the value of the next frame and not that
        // of the call.
        co_return blinks;
    }
    int blinks = 0;
};

// The object is touched after the wait through a plain reference, which would dangle if the
// coroutine outlived it.
Task<> Poke(engine::GameObject& target, int* pokes) {
    co_await Delay(2);
    ++*pokes;
    target.SetName("poked");
}

TEST_F(AsyncTest, MemberCoroutineNeverResumesIntoADestroyedComponent) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateObject("blinker");
    Blinker* b = go->AddComponent<Blinker>();
    Task<> blink = b->Blink(1);
    int pokes = 0;
    Task<> poke = Poke(*go, &pokes);
    Step();
    EXPECT_EQ(b->blinks, 1);
    // One second has passed, so the second blink and the poke, both due at 2 s, are still waiting.
    // From the scene's next Tick on, b and go must not be used; only the task handles and the
    // counter are checked.
    scene.Destroy(go);
    scene.Tick();  // the object is freed at the safe point
    Step(1.0f, 3);
    EXPECT_TRUE(blink.IsCancelled());
    EXPECT_TRUE(poke.IsCancelled()) << "reference parameters tie a coroutine to the object";
    EXPECT_EQ(pokes, 0);
    EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
}

TEST_F(AsyncTest, SceneReloadCancelsCoroutinesOfDestroyedOwnersOnly) {
    engine::Scene scene;
    // Loading runs the builder and makes "world" with its component. "keeper" is created outside
    // it and has to be marked to outlast a reload.
    scene.SetBuilder([](engine::Scene& s) { s.CreateObject("world")->AddComponent<Blinker>(); });
    scene.Load();
    Blinker* worldBlinker = scene.Find("world")->GetComponent<Blinker>();
    engine::GameObject* keeper = scene.CreateObject("keeper");
    Blinker* kept = keeper->AddComponent<Blinker>();
    scene.KeepAcrossReload(keeper);
    // After the reload worldBlinker points to a destroyed component, so its fate is read from this
    // handle alone.
    Task<> doomed = worldBlinker->Blink(1);
    Task<> survivor = kept->Blink(1);
    Task<int> count = kept->Count();
    scene.RequestReload();
    scene.Tick();
    // Two steps of 1 s cover both waits in Blink, which explains the two blinks of the kept
    // component.
    Step(1.0f, 2);
    EXPECT_TRUE(doomed.IsCancelled());
    EXPECT_TRUE(survivor.IsDone());
    EXPECT_EQ(kept->blinks, 2);
    EXPECT_TRUE(count.IsDone());
}

TEST_F(AsyncTest, BindToTiesALambdaCoroutineToAnObject) {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateObject("target");
    int hits = 0;
    // Nothing in the parameters refers to an object, so the coroutine has no owner until BindTo
    // gives it one.
    auto flow = [](int* h) -> Task<> {
        co_await Delay(1);
        ++*h;
    };
    Task<> t = flow(&hits);
    t.BindTo(*go);
    // No scene.Tick() follows, so the coroutine has to stop without waiting for the scene's safe
    // point.
    go->Destroy();
    Step();
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(t.IsCancelled());
}

Task<int> Throws() {
    // The wait moves the throw into a later Tick, where no caller is left to catch it.
    co_await engine::NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(AsyncTest, AThrowingBodyIsLoggedAndEndsCancelled) {
    engine::LogCapture capture;
    Task<int> t = Throws();
    // The exception must not leave the Tick, as that would stop the other waiting coroutines and
    // the frame; it ends in the log instead.
    Step();
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(AsyncTest, ClearDestroysEveryWaitingCoroutine) {
    bool destroyed = false;
    Log log;
    Task<> t = GuardedWait(&destroyed, &log, Delay(5));
    int fired = 0;
    Scheduler::After(1, TimeKind::Unscaled, [&] { ++fired; });
    Scheduler::NextTick([&] { ++fired; });
    // One entry each for the delay, the timed callback and the callback for the next tick: Clear
    // has to drop all three kinds.
    EXPECT_EQ(Scheduler::PendingCount(), 3u);
    Scheduler::Clear();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
    // Runs past every deadline set above, the longest being 5 s, so anything left behind would
    // show up here.
    Step(1.0f, 10);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(AsyncTest, ManyCoroutinesAwaitOneSource) {
    CompletionSource<int> cs;
    std::vector<Task<int>> waiters;
    // Each coroutine holds its own copy of the task handle and of k, but all handles lead to the
    // same result.
    auto add = [](Task<int> source, int k) -> Task<int> { co_return co_await source + k; };
    for (int k = 0; k < 5; ++k) waiters.push_back(add(cs.Task(), k));
    cs.SetResult(10);
    // One Tick resumes all five waiters. Each adds its own number, so the one with k = 2 ends with
    // 12.
    Step();
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(waiters[static_cast<size_t>(k)].IsDone());
        EXPECT_EQ(waiters[static_cast<size_t>(k)].Result(), 10 + k);
    }
}

TEST_F(AsyncTest, OnFinishedReportsTheOutcome) {
    CompletionSource<int> ok, bad;
    std::vector<bool> seen;
    ok.Task().OnFinished([&](bool done) { seen.push_back(done); });
    bad.Task().OnFinished([&](bool done) { seen.push_back(done); });
    ok.SetResult(1);
    bad.TrySetCanceled();
    ok.Task().OnFinished([&](bool done) { seen.push_back(done); });  // already finished: at once
    // An empty task reports false at once, like a cancelled one.
    Task<>().OnFinished([&](bool done) { seen.push_back(done); });
    // There was no Step: callbacks run inside the call that finishes the task, or inside
    // OnFinished if it is finished already. That is why the order here is simply the order of the
    // calls above.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
