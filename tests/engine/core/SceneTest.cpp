// Scene and component lifecycle: phase order, execution order, run-time
// additions, destruction during iteration, weak handles, reloads and
// activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;
using engine::Weak;

using Log = std::vector<std::string>;

// Records every phase call as "name.Phase".
class Recorder : public Component {
public:
    // The log is borrowed, not owned, so it has to outlive this component, OnDestroy included. The
    // order is fixed at construction and reported through ExecutionOrder.
    Recorder(Log* log, std::string name, int order = 0) : log_(log), name_(std::move(name)), order_(order) {}

    int ExecutionOrder() const override { return order_; }
    // Copies tuning before the hook runs, so a test can tell whether a value set after
    // AddComponent returned arrived before or after Awake.
    void Awake() override {
        Note("Awake");
        awakeSawTuning = tuning;
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // The entry goes in before the hook runs, so whatever the hook logs, or causes to be
        // logged, stands after this component's own "Update" entry.
        Note("Update");
        if (onUpdate) {
            auto fn = onUpdate;  // the hook may replace itself
            fn(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    int tuning = 0;
    // Stays at -1 until Awake runs, which keeps "never woken" apart from "woken with the default
    // tuning of 0".
    int awakeSawTuning = -1;
    // Has to be set before Awake to have any effect, so it is of use only where Awake is held
    // back, as in a scene builder or a template.
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onUpdate;

private:
    void Note(const char* phase) { log_->push_back(name_ + "." + phase); }
    Log* log_;
    std::string name_;
    int order_;
};

// The entries of one phase, in order.
std::vector<std::string> Phase(const Log& log, const std::string& phase) {
    // An entry matches when it ends in the phase name with a dot right before it. "A.LateUpdate"
    // is therefore not taken for "Update", since the character before the suffix is 'e'. For
    // "B.Awake" the dot is at index 7 - 5 - 1 = 1 and "B" is returned. The size test comes first
    // and keeps that index from wrapping below zero.
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e.size() > phase.size() && e.compare(e.size() - phase.size(), phase.size(), phase) == 0 &&
            e[e.size() - phase.size() - 1] == '.')
            out.push_back(e.substr(0, e.size() - phase.size() - 1));
    return out;
}

size_t Count(const Log& log, const std::string& entry) { return std::count(log.begin(), log.end(), entry); }

// Returns log.size() for an entry that is missing, so a missing entry compares as later than every
// present one. Tests that subtract from the index check it against the size first.
size_t IndexOf(const Log& log, const std::string& entry) {
    return static_cast<size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
}

class SceneTest : public ::testing::Test {
protected:
    // Declared before the scene on purpose: members are destroyed in reverse order, so the log is
    // still there for any phase call made while the scene goes away.
    Log log;
    Scene scene;
};

TEST_F(SceneTest, EveryPhaseRunsInExecutionOrderWithTiesInCreationOrder) {
    scene.SetBuilder([this](Scene& s) {
        // The orders 5, -1, 5, 0 sort to B, D, A, C. A and C tie at 5, and A comes first because
        // it was created first.
        s.CreateObject("a")->AddComponent<Recorder>(&log, "A", 5);
        s.CreateObject("b")->AddComponent<Recorder>(&log, "B", -1);
        s.CreateObject("c")->AddComponent<Recorder>(&log, "C", 5);
        s.CreateObject("d")->AddComponent<Recorder>(&log, "D", 0);
    });
    scene.Load();
    scene.Tick();
    const std::vector<std::string> expected{"B", "D", "A", "C"};
    // Load has produced the Awake and OnEnable entries and the single Tick the other three, so one
    // run covers the same order in all five phases.
    for (const char* phase : {"Awake", "OnEnable", "Start", "Update", "LateUpdate"})
        EXPECT_EQ(Phase(log, phase), expected) << phase;
}

TEST_F(SceneTest, FrameRunsStartThenAllUpdatesThenAllLateUpdates) {
    scene.SetBuilder([this](Scene& s) {
        s.CreateObject("a")->AddComponent<Recorder>(&log, "A");
        s.CreateObject("b")->AddComponent<Recorder>(&log, "B");
    });
    scene.Load();
    // Drops the Awake and OnEnable entries that Load wrote, so that the whole log can be compared
    // with just what Tick adds.
    log.clear();
    scene.Tick();
    EXPECT_EQ(log, (Log{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
    log.clear();
    scene.Tick();
    // Start ran once only.
    EXPECT_EQ(log, (Log{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(SceneTest, BuilderCanTuneComponentsBeforeTheirAwake) {
    scene.SetBuilder([this](Scene& s) {
        auto* r = s.CreateObject("a")->AddComponent<Recorder>(&log, "A");
        auto* early = s.CreateObject("b")->AddComponent<Recorder>(&log, "B", -10);
        // These writes come after AddComponent has returned. They reach Awake only because the
        // scene holds it back until the builder ends; outside a builder, AddComponent runs Awake
        // before it returns.
        r->tuning = 7;
        early->tuning = 3;
        log.push_back("builder done");
    });
    scene.Load();
    // No Awake while the builder ran; then in execution order.
    EXPECT_EQ(IndexOf(log, "builder done"), 0u);
    // B was created second but has order -10, so it wakes ahead of A.
    EXPECT_EQ(Phase(log, "Awake"), (std::vector<std::string>{"B", "A"}));
    auto* a = scene.Find("a")->GetComponent<Recorder>();
    EXPECT_EQ(a->awakeSawTuning, 7);
    EXPECT_EQ(scene.LoadCount(), 1);
}

TEST_F(SceneTest, InstantiateHoldsAwakeUntilTheCopyIsWhole) {
    // The template's function runs when Instantiate is called. It returns the root of what it
    // made, and that root is what Instantiate hands back and places.
    engine::Template tmpl("crate", [this](Scene& s) {
        GameObject* root = s.CreateObject("crate");
        root->AddComponent<Recorder>(&log, "Root", 1);
        GameObject* child = s.CreateObject("lid", &root->transform());
        // The hook is attached to the pointer AddComponent returns, so it would come too late if
        // Lid woke inside that call. Lid has the lower order and wakes before Root, which makes
        // its look at the parent a real check.
        child->AddComponent<Recorder>(&log, "Lid", 0)->onAwake = [](Recorder& r) {
            // The parent's components exist already when a child wakes.
            EXPECT_NE(r.gameObject().transform().Parent()->gameObject().GetComponent<Recorder>(), nullptr);
        };
        log.push_back("built");
        return root;
    });
    GameObject* copy = scene.Instantiate(tmpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    // Each component gets Awake and OnEnable as a pair before the next one is touched. It is not
    // all Awakes followed by all OnEnables.
    EXPECT_EQ(log, (Log{"built", "Lid.Awake", "Lid.OnEnable", "Root.Awake", "Root.OnEnable"}));
    EXPECT_EQ(copy->transform().Position(), glm::vec3(1, 2, 3));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateAwakesAtOnceAndStartsNextFrame) {
    Recorder* host = scene.CreateObject("host")->AddComponent<Recorder>(&log, "Host");
    host->onUpdate = [this](Recorder& r) {
        // Clears the hook so that the second Tick does not add another component. Recorder::Update
        // calls a copy, so the running function survives this.
        r.onUpdate = nullptr;
        r.gameObject().AddComponent<Recorder>(&log, "Late", -5);
        log.push_back("added");
    };
    scene.Tick();
    // The log reads Host.Awake, Host.OnEnable, Host.Start, Host.Update, Late.Awake, Late.OnEnable,
    // added, Host.LateUpdate, so the marker is at index 6 and the two entries of the new component
    // at 4 and 5.
    size_t added = IndexOf(log, "added");
    ASSERT_LT(added, log.size());
    // Awake and OnEnable happen inside AddComponent, nothing else this frame.
    EXPECT_EQ(IndexOf(log, "Late.Awake"), added - 2);
    EXPECT_EQ(IndexOf(log, "Late.OnEnable"), added - 1);
    // Order -5 puts Late ahead of Host, and this frame's Start phase is already over. It gets no
    // step at all this frame, not even the LateUpdate that is still to come.
    EXPECT_EQ(Count(log, "Late.Start"), 0u);
    EXPECT_EQ(Count(log, "Late.Update"), 0u);
    EXPECT_EQ(Count(log, "Late.LateUpdate"), 0u);
    log.clear();
    scene.Tick();
    // Next frame: Start before any Update, and its lower order runs first.
    EXPECT_EQ(log, (Log{"Late.Start", "Late.Update", "Host.Update", "Late.LateUpdate", "Host.LateUpdate"}));
}

TEST_F(SceneTest, RuntimeAddOutsideAPhaseAwakesAtOnce) {
    GameObject* go = scene.CreateObject("go");
    // No Tick and no Load is involved: with no builder running, both calls happen inside
    // AddComponent. Start is missing because it belongs to a frame.
    go->AddComponent<Recorder>(&log, "R");
    EXPECT_EQ(log, (Log{"R.Awake", "R.OnEnable"}));
}

TEST_F(SceneTest, DestroyDuringUpdateStopsLaterPhasesAndCallsOnDestroyOnceAtTheSafePoint) {
    // The orders 0, 1, 2 make A's hook run before B's turn, so destroying B there has to cancel an
    // Update that has not happened yet in the same frame.
    Recorder* a = scene.CreateObject("a")->AddComponent<Recorder>(&log, "A", 0);
    Recorder* b = scene.CreateObject("b")->AddComponent<Recorder>(&log, "B", 1);
    Recorder* c = scene.CreateObject("c")->AddComponent<Recorder>(&log, "C", 2);
    Weak<GameObject> bHandle(&b->gameObject());
    a->onUpdate = [&](Recorder& self) {
        // Cleared while self still exists. The destroyed component stays in memory until the end
        // of the frame, so its hook can go on using it after asking for its own destruction.
        self.onUpdate = nullptr;
        // Destroy a later one and ourselves, twice each.
        scene.Destroy(&b->gameObject());
        scene.Destroy(&b->gameObject());
        self.gameObject().Destroy();
        self.gameObject().Destroy();
        EXPECT_FALSE(bHandle) << "handles see the destruction at once";
    };
    scene.Tick();
    EXPECT_EQ(Count(log, "B.Update"), 0u);
    EXPECT_EQ(Count(log, "A.LateUpdate"), 0u);
    EXPECT_EQ(Count(log, "B.LateUpdate"), 0u);
    EXPECT_EQ(Count(log, "C.LateUpdate"), 1u);
    EXPECT_EQ(Count(log, "A.OnDestroy"), 1u);
    EXPECT_EQ(Count(log, "B.OnDestroy"), 1u);
    // OnDisable then OnDestroy, after every LateUpdate of the frame.
    EXPECT_LT(IndexOf(log, "C.LateUpdate"), IndexOf(log, "A.OnDisable"));
    EXPECT_LT(IndexOf(log, "A.OnDisable"), IndexOf(log, "A.OnDestroy"));
    // A and B are really gone by the time Tick returns, which leaves only C's object. Destruction
    // does not wait for another frame.
    EXPECT_EQ(scene.ObjectCount(), 1u);
    log.clear();
    scene.Tick();
    EXPECT_EQ(log, (Log{"C.Update", "C.LateUpdate"}));
    (void)c;
}

TEST_F(SceneTest, DestroyingAComponentAloneKeepsItsObject) {
    GameObject* go = scene.CreateObject("go");
    Recorder* r = go->AddComponent<Recorder>(&log, "R");
    scene.Tick();
    scene.Destroy(r);
    // The lookup stops returning the component as soon as Destroy is called, although its
    // OnDisable and OnDestroy wait for the next Tick.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    log.clear();
    scene.Tick();
    // There is no R.Update here: a component marked for destruction is passed over by the frame
    // that removes it.
    EXPECT_EQ(log, (Log{"R.OnDisable", "R.OnDestroy"}));
    EXPECT_EQ(scene.Find("go"), go);
    EXPECT_TRUE(go->Components().empty());
}

TEST_F(SceneTest, DestroyingAParentTakesItsChildrenWithOneOnDestroyEach) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    parent->AddComponent<Recorder>(&log, "P");
    child->AddComponent<Recorder>(&log, "C");
    Weak<GameObject> childHandle(child);
    // Both objects are marked between frames, parent first, so the child is reached twice, through
    // its parent and by itself. The counts of 1 below show that the second request adds nothing.
    scene.Destroy(parent);
    scene.Destroy(child);  // already going with its parent
    scene.Tick();
    EXPECT_EQ(Count(log, "P.OnDestroy"), 1u);
    EXPECT_EQ(Count(log, "C.OnDestroy"), 1u);
    EXPECT_EQ(childHandle.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, DestroyingManyObjectsKeepsOrderAndCallsEachOnce) {
    // A large batch (a big raft's tiles under one root, many loose
    // objects) goes in one pass; what stays keeps its creation order.
    constexpr int kChildren = 20000;
    GameObject* root = scene.CreateObject("root");
    int destroyed = 0;
    class Counter : public Component {
    public:
        explicit Counter(int* n) : n_(n) {}
        void OnDestroy() override { ++*n_; }

    private:
        int* n_;
    };
    std::vector<GameObject*> loose;
    for (int i = 0; i < kChildren; ++i) {
        // Every round makes three counted objects: a child of the root, a grandchild under it and
        // a loose root object. The tree is therefore two levels deep below the root as well as
        // wide.
        GameObject* c = scene.CreateObject("c", &root->transform());
        c->AddComponent<Counter>(&destroyed);
        scene.CreateObject("grandchild", &c->transform())->AddComponent<Counter>(&destroyed);
        GameObject* l = scene.CreateObject("loose" + std::to_string(i));
        l->AddComponent<Counter>(&destroyed);
        loose.push_back(l);
    }
    scene.Tick();
    // Every other loose object, then the whole root tree, in one frame.
    for (int i = 0; i < kChildren; i += 2) scene.Destroy(loose[static_cast<size_t>(i)]);
    scene.Destroy(root);
    scene.Tick();
    // 10000 loose objects at the even indices plus 20000 children and 20000 grandchildren make
    // 50000 calls. A second call for any object would push the total past that.
    EXPECT_EQ(destroyed, kChildren / 2 + 2 * kChildren);
    std::vector<GameObject*> roots = scene.Roots();
    ASSERT_EQ(roots.size(), static_cast<size_t>(kChildren / 2));
    // The even indices are gone, so the survivors are loose[1], loose[3], loose[5] and so on: root
    // i must be loose[2 * i + 1].
    for (size_t i = 0; i < roots.size(); ++i) EXPECT_EQ(roots[i], loose[2 * i + 1]);
    EXPECT_EQ(scene.ObjectCount(), static_cast<size_t>(kChildren / 2));
    // Children of a parent that stays leave it; the siblings keep order.
    GameObject* keep = scene.CreateObject("keep");
    std::vector<GameObject*> kids;
    // The six share one name, so the checks below go by pointer and not by lookup.
    for (int i = 0; i < 6; ++i) kids.push_back(scene.CreateObject("k", &keep->transform()));
    scene.Destroy(kids[1]);
    scene.Destroy(kids[4]);
    scene.Tick();
    ASSERT_EQ(keep->transform().ChildCount(), 4u);
    // Taking out kids 1 and 4 leaves 0, 2, 3, 5, so the child at position 2 is kids[3].
    EXPECT_EQ(&keep->transform().Child(2)->gameObject(), kids[3]);
    // The 10000 loose Counters still point at the local variable destroyed, while the scene
    // belongs to the fixture and outlives this function. Clearing here removes them while that
    // variable exists, and needs no Tick to do it.
    scene.Clear();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, WeakHandleStaysNullAfterTheSlotIsReused) {
    GameObject* go = scene.CreateObject("old");
    Recorder* r = go->AddComponent<Recorder>(&log, "R");
    Weak<GameObject> handle(go);
    Weak<Recorder> compHandle(r);
    // The id is a plain value, taken while the object lives, so it can still be asked about once
    // the pointer go may no longer be followed.
    engine::ObjectId oldId = go->Id();
    EXPECT_EQ(handle.Get(), go);
    scene.Destroy(go);
    EXPECT_EQ(handle.Get(), nullptr);
    // Destroy alone already turns the handles null, but the object is given up at the end of the
    // frame. Only after that can its slot go to a new object.
    scene.Tick();
    EXPECT_FALSE(engine::Object::IsAlive(oldId));
    // Make new objects until one lands in the old slot.
    GameObject* reused = nullptr;
    // Nothing promises which slot a new object gets, so the test tries up to 64 times and stops at
    // the first match. The new objects stay alive, so no slot is handed out twice in the search.
    for (int i = 0; i < 64 && !reused; ++i) {
        GameObject* n = scene.CreateObject("new");
        if (n->Id().index == oldId.index) reused = n;
    }
    ASSERT_NE(reused, nullptr) << "freed slots are reused";
    // The index is the same, so the generation is the one thing that tells the new object from the
    // old. Without a change in it the old handle would point at a stranger.
    EXPECT_NE(reused->Id().generation, oldId.generation);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(compHandle.Get(), nullptr);
    EXPECT_EQ(engine::Object::Resolve(oldId), nullptr);
    EXPECT_FALSE(Weak<GameObject>().Get());
}

TEST_F(SceneTest, ReloadKeepsPersistentObjectsAndRunsTheBuilderAgain) {
    int builds = 0;
    scene.SetBuilder([&](Scene& s) {
        ++builds;
        // The build number goes into the name, so that the log tells the components of the first
        // load (World1) from those of the second (World2).
        s.CreateObject("world")->AddComponent<Recorder>(&log, "World" + std::to_string(builds));
    });
    scene.Load();
    GameObject* keeper = scene.CreateObject("keeper");
    keeper->AddComponent<Recorder>(&log, "Keeper");
    GameObject* keptChild = scene.CreateObject("keptChild", &keeper->transform());
    scene.KeepAcrossReload(keptChild);  // keeps the whole tree from its root
    Weak<GameObject> world(scene.Find("world"));
    scene.Tick();
    // Only notes the request. The old world stays until the end of the next Tick, which is why
    // ReloadPending is still true here.
    scene.RequestReload();
    EXPECT_TRUE(scene.ReloadPending());
    log.clear();
    scene.Tick();  // reload at the end of this frame
    EXPECT_FALSE(scene.ReloadPending());
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(scene.LoadCount(), 2);
    EXPECT_FALSE(world);
    EXPECT_EQ(Count(log, "World1.OnDestroy"), 1u);
    EXPECT_EQ(Count(log, "World2.Awake"), 1u);
    // The log was cleared after Keeper's first Awake, so zero means that the reload did not wake
    // it again.
    EXPECT_EQ(Count(log, "Keeper.Awake"), 0u);
    EXPECT_EQ(Count(log, "Keeper.OnDestroy"), 0u);
    EXPECT_EQ(scene.Find("keeper"), keeper);
    EXPECT_EQ(scene.Find("keptChild"), keptChild);
    ASSERT_NE(scene.Find("world"), nullptr);
    log.clear();
    scene.Tick();
    EXPECT_EQ(Count(log, "Keeper.Update"), 1u);
    // World2 woke at the end of the previous frame, after that frame's Start phase, so its Start
    // falls in this one.
    EXPECT_EQ(Count(log, "World2.Start"), 1u);
}

// A load asked for from Update, plainly or in steps, waits for the safe point.
TEST(SceneLoadInAPhase, LoadCalledFromUpdateWaitsForTheSafePoint) {
    const std::pair<const char*, std::function<void(Scene&)>> asks[] = {
        {"Load", [](Scene& s) { s.Load(); }},
        {"in steps", [](Scene& s) {
             s.BeginLoad();
             s.FinishLoad();
         }},
    };
    for (const auto& [how, ask] : asks) {
        SCOPED_TRACE(how);
        // Log before scene, as in the fixture, so that it outlives the components writing to it.
        // Both are made anew for each way of asking.
        Log log;
        Scene scene;
        int builds = 0;
        scene.SetBuilder([&](Scene& s) {
            ++builds;
            s.CreateObject("world")->AddComponent<Recorder>(&log, "W" + std::to_string(builds));
            s.CreateObject("other")->AddComponent<Recorder>(&log, "O" + std::to_string(builds), 10);
        });
        scene.Load();
        // A C++17 lambda cannot capture a structured binding directly, so the init capture makes
        // its own copy of ask.
        scene.Find("world")->GetComponent<Recorder>()->onUpdate = [&, ask = ask](Recorder& r) {
            r.onUpdate = nullptr;
            ask(scene);
            // Written once the request has returned. A load run on the spot would have put
            // W1.OnDestroy ahead of this marker, and would have destroyed the component whose
            // Update is still running.
            log.push_back("load asked");
        };
        log.clear();
        scene.Tick();
        // The frame finished on the old objects, then the load ran.
        EXPECT_LT(IndexOf(log, "load asked"), IndexOf(log, "O1.LateUpdate"));
        // O1 has order 10 and steps after W1. Its LateUpdate on the old object shows that the rest
        // of the frame was played out before anything was destroyed.
        EXPECT_LT(IndexOf(log, "O1.LateUpdate"), IndexOf(log, "W1.OnDestroy"));
        // One build from the first Load and one from the request. BeginLoad followed by FinishLoad
        // counts as a single load, not two.
        EXPECT_EQ(builds, 2);
        EXPECT_EQ(Count(log, "W2.Awake"), 1u);
    }
}

// A load in steps builds on a helper thread while the caller works, and
// wakes the objects on the caller's thread only at FinishLoad, in
// execution order, as Load does. Kept objects stay, the rest go first.
TEST_F(SceneTest, LoadInStepsBuildsAsideAndWakesOnlyAtTheFinish) {
    // The builder and the caller each wait (a bounded time) for the other:
    // both finish only when the build really runs beside the caller.
    auto waitFor = [](const std::atomic<bool>& flag) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!flag && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return flag.load();
    };
    std::thread::id builtOn;
    // These two are atomic because both threads touch them during the build. The plain variables
    // around them are written by the builder and read by the caller only after WaitForBuild has
    // returned.
    std::atomic<bool> building{false}, released{false};
    bool builderWasReleased = false;
    int builds = 0;
    scene.SetBuilder([&](Scene& s) {
        ++builds;
        builtOn = std::this_thread::get_id();
        // Only the second build, the one from BeginLoad, takes part in the handshake. In the first
        // one nobody could set released before Load returned, so it would sit out the whole ten
        // seconds.
        if (builds == 2) {
            building = true;
            builderWasReleased = waitFor(released);
        }
        s.CreateObject("late")->AddComponent<Recorder>(&log, "L" + std::to_string(builds), 10);
        s.CreateObject("early")->AddComponent<Recorder>(&log, "E" + std::to_string(builds), -10);
    });
    scene.Load();
    GameObject* kept = scene.CreateObject("kept");
    scene.KeepAcrossReload(kept);
    // Everything logged from here on belongs to the load in steps, so the Awake and Start lists
    // below hold only names from the second build.
    log.clear();

    scene.BeginLoad();
    EXPECT_EQ(scene.Find("kept"), kept);
    EXPECT_TRUE(waitFor(building)) << "the build runs while the caller works";
    released = true;
    scene.WaitForBuild();
    EXPECT_TRUE(builderWasReleased);
    EXPECT_NE(builtOn, std::this_thread::get_id());
    EXPECT_EQ(Phase(log, "Awake"), std::vector<std::string>{}) << "nothing wakes before FinishLoad";
    EXPECT_EQ(Count(log, "L1.OnDestroy"), 1u) << "the old objects went before the build";
    // The builder has run twice by now, but the count goes up at FinishLoad and not when the build
    // is done.
    EXPECT_EQ(scene.LoadCount(), 1);

    // Late was created first with order 10 and early second with order -10, so E2 wakes ahead of
    // L2.
    scene.FinishLoad();
    EXPECT_EQ(Phase(log, "Awake"), (std::vector<std::string>{"E2", "L2"}));
    EXPECT_EQ(scene.LoadCount(), 2);
    EXPECT_EQ(scene.Find("kept"), kept);
    scene.Tick();
    EXPECT_EQ(Phase(log, "Start"), (std::vector<std::string>{"E2", "L2"}));

    // FinishLoad alone is a plain Load; a builder's throw reaches the caller.
    scene.FinishLoad();
    EXPECT_EQ(builds, 3);
    scene.SetBuilder([](Scene&) { throw std::runtime_error("bad content"); });
    scene.BeginLoad();
    EXPECT_THROW(scene.WaitForBuild(), std::runtime_error);
    scene.WaitForBuild();  // once told, it is over
}

TEST_F(SceneTest, BuilderDeactivatingAKeptObjectDisablesItAtOnce) {
    GameObject* keeper = scene.CreateObject("keeper");
    keeper->AddComponent<Recorder>(&log, "K");
    // Without this, Load would destroy the keeper before the builder could look it up.
    scene.KeepAcrossReload(keeper);
    scene.SetBuilder([&](Scene& s) {
        // The keeper is already awake, so switching it off takes effect inside the builder:
        // K.OnDisable is logged ahead of "built". Only the waking of new components is held back.
        s.Find("keeper")->SetActive(false);
        GameObject* fresh = s.CreateObject("fresh");
        fresh->AddComponent<Recorder>(&log, "F");
        // F has not woken yet, so going off and on again leaves no entries. It gets one Awake and
        // one OnEnable after the builder, according to its final state.
        fresh->SetActive(false);
        fresh->SetActive(true);
        log.push_back("built");
    });
    log.clear();
    scene.Load();
    EXPECT_EQ(log, (Log{"K.OnDisable", "built", "F.Awake", "F.OnEnable"}));
    keeper->SetActive(true);
    EXPECT_EQ(log.back(), "K.OnEnable");
    log.clear();
    scene.Tick();
    EXPECT_EQ(Count(log, "K.Update"), 1u);
    EXPECT_EQ(Count(log, "F.Update"), 1u);
}

TEST_F(SceneTest, DeactivatingAParentStopsChildUpdatesWithDisableAndEnable) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    child->AddComponent<Recorder>(&log, "C");
    // Uses up Start, so the log after this holds only what switching and stepping add.
    scene.Tick();
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // ActiveSelf is the child's own flag and is left alone by its parent, while ActiveInHierarchy
    // also takes the ancestors into account. That is how the child comes back without a call of
    // its own.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(log, (Log{"C.OnDisable"}));
    scene.Tick();
    EXPECT_EQ(log, (Log{"C.OnDisable"}));
    // The search leaves out components on inactive objects unless its argument is true.
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Recorder>(true), nullptr);
    parent->SetActive(true);
    scene.Tick();
    // Coming back brings OnEnable but not a second Start.
    EXPECT_EQ(log, (Log{"C.OnDisable", "C.OnEnable", "C.Update", "C.LateUpdate"}));
}

TEST_F(SceneTest, DisabledComponentSkipsUpdatesAndInactiveObjectDefersAwake) {
    GameObject* go = scene.CreateObject("go");
    go->SetActive(false);
    Recorder* r = go->AddComponent<Recorder>(&log, "R");
    scene.Tick();
    EXPECT_TRUE(log.empty()) << "an inactive object's component waits for activation";
    go->SetActive(true);
    EXPECT_EQ(log, (Log{"R.Awake", "R.OnEnable"}));
    log.clear();
    // R is awake but has not had a frame yet, so its Start is still due. It is held while the
    // component is disabled and runs in the first frame after it is enabled again.
    r->SetEnabled(false);
    scene.Tick();
    EXPECT_EQ(log, (Log{"R.OnDisable"}));
    r->SetEnabled(true);
    scene.Tick();
    EXPECT_EQ(log, (Log{"R.OnDisable", "R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

// The tick passes only the components that can step, yet one switched
// on or off by an earlier one's Update is stepped (or not) in the same
// frame, as its turn comes, wherever it stands in the order.
TEST_F(SceneTest, SwitchingComponentsDuringUpdateTakesEffectAtTheirTurn) {
    // All four have order 0, so they step in the order they are added here. The name serves both
    // the object and the log.
    auto add = [&](const char* name) { return scene.CreateObject(name)->AddComponent<Recorder>(&log, name); };
    Recorder* a = add("A");
    Recorder* b = add("B");
    Recorder* c = add("C");
    Recorder* d = add("D");
    for (int i = 0; i < 40; ++i) scene.CreateObject("idle")->SetActive(false);
    scene.Tick();
    c->SetEnabled(false);
    d->gameObject().SetActive(false);
    // A frame with C and D off, so that the hooks below switch on components the previous tick did
    // not step.
    scene.Tick();
    log.clear();
    // A turns C back on and B off; the last one stepping (C, now) wakes D.
    a->onUpdate = [&](Recorder&) {
        c->SetEnabled(true);
        b->SetEnabled(false);
        a->onUpdate = nullptr;
    };
    // D stands after C, so waking it during C's Update still gives it a turn in this frame. B was
    // switched off by A before its own turn and gets none.
    c->onUpdate = [&](Recorder&) {
        d->gameObject().SetActive(true);
        c->onUpdate = nullptr;
    };
    scene.Tick();
    EXPECT_EQ(Phase(log, "Update"), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(Phase(log, "LateUpdate"), (std::vector<std::string>{"A", "C", "D"}));
    log.clear();
    scene.Tick();
    EXPECT_EQ(Phase(log, "Update"), (std::vector<std::string>{"A", "C", "D"}));
    // The last one stepping (B) switches on the one after it.
    b->SetEnabled(true);
    c->SetEnabled(false);
    d->SetEnabled(false);
    // A and B are the only ones stepping at this point. B's hook adds C, which comes after it, and
    // D stays off, which gives A, B, C.
    b->onUpdate = [&](Recorder&) {
        c->SetEnabled(true);
        b->onUpdate = nullptr;
    };
    log.clear();
    scene.Tick();
    EXPECT_EQ(Phase(log, "Update"), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = scene.CreateObject("off");
    off->SetActive(false);
    GameObject* go = scene.CreateObject("go");
    go->AddComponent<Recorder>(&log, "R");
    log.clear();
    // Moving changes only the parent, yet the object is now inactive in the hierarchy, so
    // OnDisable comes at once. Moving it back to the top level undoes that in the same way.
    go->transform().SetParent(&off->transform());
    EXPECT_EQ(log, (Log{"R.OnDisable"}));
    go->transform().SetParent(nullptr);
    EXPECT_EQ(log, (Log{"R.OnDisable", "R.OnEnable"}));
}

TEST_F(SceneTest, QueriesFindComponentsAndObjects) {
    GameObject* root = scene.CreateObject("root");
    GameObject* mid = scene.CreateObject("mid", &root->transform());
    GameObject* leaf = scene.CreateObject("leaf", &mid->transform());
    Recorder* r = leaf->AddComponent<Recorder>(&log, "R");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The search upwards begins with the object itself, so leaf finds its own component. From mid
    // it sees only mid and root and finds nothing.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), nullptr);
    // FindDeep goes through all levels, while Find looks at direct children only, and leaf is a
    // grandchild of root.
    EXPECT_EQ(root->transform().FindDeep("leaf"), &leaf->transform());
    EXPECT_EQ(root->transform().Find("leaf"), nullptr);
    EXPECT_EQ(scene.Roots(), (std::vector<GameObject*>{root}));
    std::vector<Recorder*> all;
    root->GetComponentsInChildren(all);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(SceneTest, ApplicationEventsReachAwokenComponents) {
    struct PauseSpy : Component {
        std::vector<bool> pauses;
        int quits = 0;
        void OnApplicationPause(bool p) override { pauses.push_back(p); }
        void OnApplicationQuit() override { ++quits; }
    };
    // Added outside a builder, the spy is awake when this returns, so it gets the events without a
    // Tick.
    auto* spy = scene.CreateObject("spy")->AddComponent<PauseSpy>();
    scene.SendApplicationPause(true);
    scene.SendApplicationPause(false);
    scene.SendApplicationQuit();
    EXPECT_EQ(spy->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(spy->quits, 1);
}

TEST(SceneLifetime, ClearAndDestructionFreeEveryObject) {
    // Compared with the value at the start and not with zero, since the count is not tied to the
    // scene made below.
    size_t before = engine::Object::LiveCount();
    {
        Scene scene;
        EXPECT_EQ(Scene::Current(), &scene);
        // This log is destroyed before the scene, the reverse of the fixture. That works because
        // Clear removes the only Recorder while the log still exists, and "c" has no component.
        Log log;
        GameObject* a = scene.CreateObject("a");
        a->AddComponent<Recorder>(&log, "A");
        scene.CreateObject("b", &a->transform());
        scene.Clear();
        EXPECT_EQ(scene.ObjectCount(), 0u);
        EXPECT_EQ(Count(log, "A.OnDestroy"), 1u);
        // Left in the scene on purpose, so that the destructor has something to free as well.
        scene.CreateObject("c");
    }
    EXPECT_EQ(engine::Object::LiveCount(), before);
    EXPECT_EQ(Scene::Current(), nullptr);
}

}  // namespace

namespace {

// Steps of one kind only; the tick passes the others by.
struct OnlyLate : Component {
    // Set after AddComponent returns, which is early enough because only LateUpdate uses it and
    // that waits for a Tick.
    std::vector<std::string>* log = nullptr;
    void LateUpdate() override { log->push_back("late"); }
};
struct OnlyUpdate : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
};
struct NoSteps : Component {
    int starts = 0;
    void Start() override { ++starts; }
};

}  // namespace

TEST(SceneTickLists, ComponentsWithoutAStepAreSkippedAndTheRestKeepTheirPhasesAcrossChanges) {
    Scene scene;
    std::vector<std::string> log;
    GameObject* a = scene.CreateObject("A");
    auto* late = a->AddComponent<OnlyLate>();
    late->log = &log;
    auto* none = a->AddComponent<NoSteps>();
    GameObject* b = scene.CreateObject("B");
    auto* upd = b->AddComponent<OnlyUpdate>();
    upd->log = &log;
    for (int i = 0; i < 3; ++i) scene.Tick();
    // OnlyLate was added first, yet "update" leads in each frame, because the phase counts before
    // the creation order.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "update", "late", "update", "late"}));
    // Having neither Update nor LateUpdate does not cost a component its Start, and three frames
    // still give just one.
    EXPECT_EQ(none->starts, 1);

    // Disabling, re-enabling, adding and destroying still reach the tick.
    log.clear();
    upd->SetEnabled(false);
    scene.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
    upd->SetEnabled(true);
    auto* late2 = b->AddComponent<OnlyLate>();
    late2->log = &log;
    log.clear();
    scene.Tick();
    // Two "late" entries: one from the component on A and one from the new one on B, which is
    // stepped without any other change to the scene.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "late"}));
    scene.Destroy(a);
    scene.Tick();  // a goes at the frame's end
    log.clear();
    scene.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late"}));
}

namespace {

struct Shape : Component {};
// Each N is a class of its own, so one template yields as many unrelated component classes as the
// test asks for.
template <int N>
struct Plain : Component {};
template <int N>
struct Round : Shape {};
// Not derived from Component, so finding it on an object takes a cast across to another base.
struct Clickable {
    virtual ~Clickable() = default;
};
struct Knob : Shape, Clickable {};

// The comma folds expand to one AddComponent call for each N, in rising order, first for the plain
// object and then for the round one.
template <int... N>
void AddKinds(GameObject* plain, GameObject* round, std::integer_sequence<int, N...>) {
    (plain->AddComponent<Plain<N>>(), ...);
    (round->AddComponent<Round<N>>(), ...);
}

}  // namespace

// Lookups by base class stay right across many classes (more than the
// lookup table has slots, so some share one), and for interfaces.
TEST(ComponentLookup, BaseClassesInterfacesAndManyClassesAnswerLikeDynamicCast) {
    Scene scene;
    GameObject* plain = scene.CreateObject("Plain");
    GameObject* round = scene.CreateObject("Round");
    AddKinds(plain, round, std::make_integer_sequence<int, 100>{});
    // The second pass repeats the same questions after all 200 classes have been looked up, so an
    // answer left behind by a class sharing a slot would show.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : plain->Components())
            EXPECT_EQ(engine::ComponentCast<Shape>(c.get()), dynamic_cast<Shape*>(c.get()));
        for (const auto& c : round->Components())
            EXPECT_EQ(engine::ComponentCast<Shape>(c.get()), dynamic_cast<Shape*>(c.get()));
    }
    EXPECT_EQ(plain->GetComponent<Shape>(), nullptr);
    EXPECT_NE(round->GetComponent<Shape>(), nullptr);
    std::vector<Shape*> shapes;
    round->GetComponentsInChildren(shapes);
    EXPECT_EQ(shapes.size(), 100u);

    GameObject* knobs = scene.CreateObject("Knob");
    Knob* knob = knobs->AddComponent<Knob>();
    // Clickable is Knob's second base, so its address may differ from that of the Knob. The
    // static_cast gives the properly adjusted pointer to compare with.
    EXPECT_EQ(knobs->GetComponent<Clickable>(), static_cast<Clickable*>(knob));
    EXPECT_EQ(knobs->GetComponent<Shape>(), static_cast<Shape*>(knob));
    EXPECT_EQ(round->GetComponent<Clickable>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Knob>(), knob);
}
