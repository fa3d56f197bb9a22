#include "ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace quarzo {

void PageView::start() {
    rect = getComponent<engine::ui::ScrollRect>();
    // The wheel turns pages here; the scroll view's own wheel glide would fight the page snap.
    if (engine::ui::ScrollRect* scroll = rect.get())
        scroll->wheelStep = 0.0f;
    startime = engine().time().time;
    // The index starts at -1, where the first press of the right arrow would only "turn" to
    // page 0: the view shows page 0 from its first frame, so it says so.
    SetPageIndex(0);
}

void PageView::update() {
    engine::Input& input = engine().input();
    if (!isDrag) {
        if (input.keyDownThisFrame(engine::Key::Left))
            PrePage();
        if (input.keyDownThisFrame(engine::Key::Right))
            NextPage();
    }
    engine::ui::ScrollRect* scroll = rect.get();
    if (!scroll || isDrag || posList.empty() || engine().time().time - startime < delay)
        return;
    const float t = std::min(1.0f, engine().time().deltaTime * smooting);
    const float current = scroll->horizontalNormalizedPosition();
    scroll->setHorizontalNormalizedPosition(current + (targethorizontal - current) * t);
}

void PageView::InitGridPage(engine::Prefab defItem, int pageGridNum) {
    layoutGridItem = true;
    defPage = std::move(defItem);
    maxPageGridNum = pageGridNum;
}

void PageView::AddGrid(engine::GameObject& cGrid) {
    engine::GameObject* parent = content.get();
    if (maxPageGridNum > 0 && gridList.size() % static_cast<size_t>(maxPageGridNum) == 0 &&
        defPage) {
        engine::GameObject& page = engine::instantiate(defPage, parent);
        page.setActive(true);
        page.transform().setLocalScale({1, 1, 1});
        page.transform().setLocalPosition({0, 0, 0});
        pageList.emplace_back(&page);
        ++createPage;
        posList.clear();
        // A single page has nowhere to scroll: it sits at the left end.
        for (int i = 0; i < createPage; ++i)
            posList.push_back(createPage > 1 ? static_cast<float>(i) / (createPage - 1) : 0.0f);
    }
    engine::GameObject* page = pageList.empty() ? parent : pageList.back().get();
    cGrid.setActive(true);
    cGrid.setParent(page, false);
    cGrid.transform().setLocalScale({1, 1, 1});
    cGrid.transform().setLocalPosition({0, 0, 0});
    gridList.emplace_back(&cGrid);
}

int PageView::nearestPage(float position) const {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < posList.size(); ++i) {
        const float distance = std::abs(posList[i] - position);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void PageView::SetPage(int index) {
    // An index without a page (no pages yet) would read past the snap positions.
    if (index < 0 || index >= static_cast<int>(posList.size()))
        return;
    SetPageIndex(index);
    targethorizontal = posList[static_cast<size_t>(index)];
    isDrag = false;
}

void PageView::SetPageIndex(int index) {
    if (index == currentPageIndex)
        return;
    currentPageIndex = index;
    if (OnPageChanged)
        OnPageChanged(index);
}

void PageView::PrePage() {
    if (currentPageIndex - 1 >= 0)
        SetPage(currentPageIndex - 1);
}

void PageView::NextPage() {
    if (currentPageIndex + 1 <= createPage - 1)
        SetPage(currentPageIndex + 1);
}

void PageView::OnBeginDrag(engine::ui::PointerEventData&) {
    isDrag = true;
}

void PageView::OnEndDrag(engine::ui::PointerEventData&) {
    engine::ui::ScrollRect* scroll = rect.get();
    const int page = scroll ? nearestPage(scroll->horizontalNormalizedPosition()) : -1;
    if (page < 0) {
        isDrag = false;
        return;
    }
    SetPage(page);
}

void PageView::onScroll(engine::ui::PointerEventData& data) {
    if (isDrag)
        return;
    const float travel = data.scrollDelta.x - data.scrollDelta.y;
    // Turning back the other way starts afresh, so a half notch never carries over.
    if (travel * wheelTravel_ < 0)
        wheelTravel_ = 0;
    wheelTravel_ += travel;
    while (wheelTravel_ >= 1.0f) {
        wheelTravel_ -= 1.0f;
        NextPage();
    }
    while (wheelTravel_ <= -1.0f) {
        wheelTravel_ += 1.0f;
        PrePage();
    }
}

}  // namespace quarzo
