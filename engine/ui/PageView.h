#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;

// Shows its content one page at a time: child i of `content` (children
// being destroyed do not count) is on page i / itemsPerPage, and only the
// children of the current page are active. Page dots are the children of
// `dots`: one per page, the current one in dotSelectedColor, the rest in
// dotColor, extra dots hidden, all hidden when there is a single page. The
// arrow buttons are interactable only where there is a page to go to.
// Checked every late update, so cards added or moved show on their page the
// same frame; nothing is allocated.
class PageView : public Component {
public:
    Ref<GameObject> content;
    int itemsPerPage = 6;
    Ref<GameObject> dots;
    Ref<Button> previous;
    Ref<Button> next;
    Color dotColor{1.0f, 1.0f, 1.0f, 0.4f};
    Color dotSelectedColor{1.0f, 1.0f, 1.0f, 1.0f};

    static void describe(TypeBuilder<PageView>& t);

    void lateUpdate() override;

    int page() const { return m_page; }
    // At least 1, also when the content is empty.
    int pageCount() const;
    int itemCount() const;
    // Clamped to the pages there are.
    void setPage(int page);
    void nextPage() { setPage(m_page + 1); }
    void previousPage() { setPage(m_page - 1); }
    // Applies the page to the content, the dots and the arrows now.
    void refresh();

private:
    int m_page = 0;
};

} // namespace engine
