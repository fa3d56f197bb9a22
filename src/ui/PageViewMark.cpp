/*
 * Makes the dots from the template, then switches on the dot whose index the page view reports.
 * ShowPage goes the other way: it asks the view to turn, and the view's callback brings the dot
 * along.
 */
#include "ui/PageViewMark.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/PageView.h"

namespace quarzo {

void PageViewMark::start() {
    engine::ui::ToggleGroup* group = toggleGroup.get();
    if (group && toggleTemplate) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& object = engine::instantiate(toggleTemplate, &group->gameObject());
            object.setActive(true);
            object.transform().setLocalScale({1, 1, 1});
            object.transform().setLocalPosition({0, 0, 0});
            if (auto* toggle = object.getComponent<engine::ui::Toggle>()) {
                toggle->setGroup(group);
                toggleList.emplace_back(toggle);
            }
        }
    }
    if (PageView* view = pageView.get()) {
        // The callback is stored in the view, which may outlive this row, so it holds the row
        // weakly.
        engine::Weak<PageViewMark> self(this);
        view->OnPageChanged = [self](int index) {
            if (PageViewMark* mark = self.get())
                mark->OnScrollPageChanged(index);
        };
    }
    // The view reports only changes and may have reported page 0 before the callback was set.
    OnScrollPageChanged(0);
}

void PageViewMark::OnScrollPageChanged(int currentPageIndex) {
    // With three dots, index 3 leaves them as they are.
    if (currentPageIndex < 0 || currentPageIndex >= static_cast<int>(toggleList.size()))
        return;
    // Quietly: the dots follow the page, they do not turn it again.
    if (engine::ui::Toggle* toggle = toggleList[static_cast<size_t>(currentPageIndex)].get())
        toggle->setIsOn(true, false);
}

void PageViewMark::ShowPage(int index) {
    if (PageView* view = pageView.get())
        view->SetPage(index);
}

}  // namespace quarzo
