/*
 * Fills the ball store's grid with one cell per configured ball and keeps two separate states over
 * the cells: the selected ball and the ball in use. Awake reads the ball in use from the
 * configuration, start builds the cells and selects one, and later calls walk the same list to
 * update them. Putting a ball in use also selects it, while selecting a ball does not put it in
 * use.
 */
#include "ui/StorePageManager.h"

#include <optional>

#include "config/ZavGameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/BallGridItem.h"
#include "ui/PageView.h"

namespace quarzo {

StorePageManager* StorePageManager::s_instance = nullptr;

namespace {

// Null when the object is gone or carries no BallGridItem; the loops below skip such entries.
BallGridItem* itemOf(const engine::Weak<engine::GameObject>& object) {
    engine::GameObject* o = object.get();
    return o ? o->getComponent<BallGridItem>() : nullptr;
}

}  // namespace

void StorePageManager::awake() {
    s_instance = this;
    ballList.clear();
    pageView = getComponent<PageView>();
    currentInuseBall = ZavGameConfig::GetInUsingBall();
}

void StorePageManager::onDestroy() {
    if (s_instance == this)
        s_instance = nullptr;
}

void StorePageManager::start() {
    PageView* view = pageView.get();
    ZavGameConfig* config = ZavGameConfig::instance;
    if (!view || !config || !gridItem)
        return;
    // The page layout is set up before the first cell is added to it.
    view->InitGridPage(defPage, kCellsPerPage);
    for (int id = 1; id <= kBallCount; ++id) {
        const std::optional<BallConfig> data = config->GetBallDataWithId(id);
        if (!data) {
            engine::logf("StorePageManager: no ball {} in the ball configuration", id);
            // A skipped id leaves no gap in the list, so a position does not give the id: without
            // ball 2, ballList[1] holds ball 3. Cells are therefore looked up by id through
            // cell().
            continue;
        }
        engine::GameObject& object = engine::instantiate(gridItem);
        if (BallGridItem* item = object.getComponent<BallGridItem>())
            item->initGrid(*data);
        view->AddGrid(object);
        ballList.emplace_back(&object);
    }
    // A stored choice that names no cell (a preference edited by hand) would leave the grid
    // without a selection: the first cell takes it.
    int selected = currentInuseBall;
    // Only the selection falls back; currentInuseBall keeps the stored value.
    if (!cell(selected) && !ballList.empty())
        if (BallGridItem* first = itemOf(ballList.front()))
            selected = first->GetId();
    SelectBall(selected);
}

BallGridItem* StorePageManager::cell(int id) const {
    for (const auto& object : ballList)
        if (BallGridItem* item = itemOf(object); item && item->GetId() == id)
            return item;
    return nullptr;
}

BallGridItem* StorePageManager::selectedCell() const {
    for (const auto& object : ballList)
        if (BallGridItem* item = itemOf(object); item && item->isSelected())
            return item;
    return nullptr;
}

void StorePageManager::SelectBall(int id) {
    // Every cell is told, so the old selection is cleared in the same pass. An id without a cell
    // leaves none selected.
    for (const auto& object : ballList)
        if (BallGridItem* item = itemOf(object))
            item->SetSelect(item->GetId() == id);
}

void StorePageManager::SetBallInuse(int id) {
    // The ball already in use changes nothing here, not even the selection.
    if (id == currentInuseBall)
        return;
    currentInuseBall = id;
    for (const auto& object : ballList) {
        BallGridItem* item = itemOf(object);
        if (!item)
            continue;
        if (item->GetId() == id) {
            // Called only for a cell that exists, so an unknown id clears the in-use marks but
            // leaves the selection as it was.
            SelectBall(id);
            item->SetInUse(true);
        } else {
            item->SetInUse(false);
        }
    }
}

}  // namespace quarzo
