# The warehouse (inventory, rods, fish sale, codex) and the shop.
list(APPEND GAME_SOURCES
  UI/WarehouseCell.cpp
  UI/WarehouseLayout.cpp
  UI/WarehousePanel.cpp
  UI/ShopLayout.cpp
  UI/ShopPanel.cpp
)
