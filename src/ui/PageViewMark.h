#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine::ui {
class Toggle;
class ToggleGroup;
}  // namespace engine::ui

namespace quarzo {

class PageView;

// The row of page dots under a PageView: one toggle per page in a toggle group, the page shown
// switched on. It takes over the view's page-changed callback on its first frame.
class PageViewMark : public engine::Component {
  public:
    engine::Weak<engine::ui::ToggleGroup> toggleGroup;  // its object holds the toggles
    engine::Prefab toggleTemplate;
    engine::Weak<PageView> pageView;
    int count = 1;
    std::vector<engine::Weak<engine::ui::Toggle>> toggleList;

    std::string typeName() const override { return "PageViewMark"; }
    void start() override;

    void OnScrollPageChanged(int currentPageIndex);
    void ShowPage(int index);
};

}  // namespace quarzo
