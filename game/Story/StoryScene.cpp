/*
 * Assembles the cutscene side of the scene: the manager is created first, then the stage and the
 * view are stored straight into its public fields, and the raft's characters are added last. A
 * missing interface or raft only skips its own step.
 */
#include "Story/StoryScene.h"

#include "Raft/RaftGrid.h"
#include "Story/CutsceneStage.h"
#include "Story/RaftFigures.h"
#include "Story/CutsceneView.h"
#include "Story/StageSets.h"
#include "Story/StoryManager.h"
#include "UI/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

StoryManager* StoryScene::Build(engine::Scene& scene) {
    auto* story = scene.CreateObject("StoryManager")->AddComponent<StoryManager>();
    story->library = StoryLibrary::Load();

    engine::GameObject* stageObj = scene.CreateObject("CutsceneStage");
    stageObj->transform().SetPosition(kStagePosition);
    story->stage = stageObj->AddComponent<CutsceneStage>();
    story->stage->buildSet = &StageSets::BuildSet;

    if (UIManager* ui = scene.FindObjectOfType<UIManager>(true)) {
        story->view = CutsceneView::Create(ui->gameObject());
        // The view refers back to the manager through a weak handle, while the manager holds the
        // view as a plain pointer.
        story->view->story = engine::Weak<StoryManager>(story);
        ui->cutsceneView = story->view;
    }
    // The story's characters aboard the raft.
    if (RaftGrid* raft = scene.FindObjectOfType<RaftGrid>(true))
        if (raft->root)
            for (const RaftFigures::Entry& e : RaftFigures::Load()) RaftFigures::Create(scene, raft->root, e);
    return story;
}

}  // namespace game
