# The raft: grid, tiles and plates, markers, bobbing, the links to the
# managers around it and the raft's code-built models.
list(APPEND GAME_SOURCES
  Raft/GhostTile.cpp
  Raft/ModelKit.cpp
  Raft/RaftBob.cpp
  Raft/RaftGrid.cpp
  Raft/RaftLinks.cpp
  Raft/RaftModels.cpp
  Raft/RaftTile.cpp
)
