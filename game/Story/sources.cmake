list(APPEND GAME_SOURCES
  Story/StoryLibrary.cpp
  Story/CutsceneStage.cpp
  Story/StageSets.cpp
  Story/CutsceneView.cpp
  Story/StoryManager.cpp
  Story/StoryScene.cpp
  Story/RaftNpc.cpp
  Story/RaftFigures.cpp
  Story/StoryCast.cpp
  Story/PortraitPainter.cpp
)
