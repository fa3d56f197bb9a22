#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace quarzo {

class BallGridItem;
class PageView;

// Builds the store's grid (the 20 skins, 6 cells a page) in the PageView of its object and keeps
// the selection and the ball in use consistent across the cells.
class StorePageManager : public engine::Component {
  public:
    static StorePageManager* s_instance;

    static constexpr int kBallCount = 20;
    static constexpr int kCellsPerPage = 6;

    engine::Weak<PageView> pageView;
    engine::Prefab defPage;
    engine::Prefab gridItem;
    std::vector<engine::Weak<engine::GameObject>> ballList;
    int currentInuseBall = 0;

    std::string typeName() const override { return "StorePageManager"; }
    void awake() override;
    void start() override;
    void onDestroy() override;

    void SelectBall(int id);
    void SetBallInuse(int id);

    // The cell of ball `id`, or null.
    BallGridItem* cell(int id) const;
    // The selected cell, or null.
    BallGridItem* selectedCell() const;
};

}  // namespace quarzo
