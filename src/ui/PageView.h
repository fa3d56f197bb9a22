#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
namespace ui {
class ScrollRect;
}
}  // namespace engine

namespace quarzo {

// A horizontal scroll view cut into pages: cells added one by one fill pages made from a
// template, a drag moves the pages with the finger, and on release the view glides to the page
// nearest to where it was let go. On desktop the arrow keys and the mouse wheel turn pages. The
// scroll view on the same object must have its inertia off, or its glide and the snap would
// pull the content two ways.
class PageView : public engine::Component,
                 public engine::ui::BeginDragHandler,
                 public engine::ui::EndDragHandler,
                 public engine::ui::ScrollHandler {
  public:
    engine::Weak<engine::ui::ScrollRect> rect;
    int currentPageIndex = -1;
    float targethorizontal = 0;
    bool isDrag = false;
    double startime = 0;
    float delay = 0.5f;
    engine::Prefab defPage;
    int createPage = 0;
    int maxPageGridNum = 0;
    bool layoutGridItem = false;
    std::vector<engine::Weak<engine::GameObject>> gridList;
    std::vector<engine::Weak<engine::GameObject>> pageList;
    std::vector<float> posList;
    std::function<void(int)> OnPageChanged;
    float smooting = 4;
    engine::Weak<engine::GameObject> content;

    std::string typeName() const override { return "PageView"; }
    void start() override;
    void update() override;

    void InitGridPage(engine::Prefab defItem, int pageGridNum);
    void AddGrid(engine::GameObject& cGrid);
    void SetPage(int index);
    void SetPageIndex(int index);
    void PrePage();
    void NextPage();
    void OnBeginDrag(engine::ui::PointerEventData& eventData);
    void OnEndDrag(engine::ui::PointerEventData& eventData);

    void onBeginDrag(engine::ui::PointerEventData& data) override { OnBeginDrag(data); }
    void onEndDrag(engine::ui::PointerEventData& data) override { OnEndDrag(data); }
    // A wheel notch (a trackpad's fractions summed) turns one page: down or right goes on.
    void onScroll(engine::ui::PointerEventData& data) override;

    // The page whose snap position lies nearest `position` (the lower on a tie); -1 without pages.
    int nearestPage(float position) const;

  private:
    float wheelTravel_ = 0;
};

}  // namespace quarzo
