// A UI tree written as content: the registered names read back into a
// working, clickable interface.
#include "UiFixture.h"

#include "engine/content/Content.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// Stands in the tree as the receiver of the button's calls; total shows how many got through and
// with which arguments.
class Counter : public engine::Component {
public:
    int total = 0;
    // Registers add under a name, which is what lets the content refer to it as an operation.
    static void describe(engine::TypeBuilder<Counter>& t) { t.op("add", &Counter::add); }
    void add(int n) { total += n; }
};

TEST_F(UiTest, InterfaceFromContentLaysOutAndClicks) {
    // The type name has to be registered before the content that uses it is read and instantiated.
    engine::ComponentRegistry::instance().add<Counter>("UiTestCounter");
    auto tmpl = world.system<engine::Content>().parseText(R"({
      "name": "Canvas",
      "components": [{"type": "Canvas", "sortingOrder": 2}],
      "children": [
        {"name": "Score", "components": [{"type": "UiTestCounter"}]},
        {"name": "Add",
         "components": [
           {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
            "sizeDelta": [400, 150], "anchoredPosition": [0, 100]},
           {"type": "Image", "sprite": "button", "color": "#ff8800", "fillMethod": "Radial360", "fillOrigin": 2},
           {"type": "Button", "onClick": [{"target": "Score", "operation": "add", "intArgument": 5},
                                          {"targetPath": "Canvas/Score", "component": "UiTestCounter",
                                           "operation": "add", "intArgument": 2}]}],
         "children": [
           {"name": "Label",
            "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                           {"type": "Text", "text": "ADD", "alignment": "MiddleCenter", "bold": true}]}]}]})",
                                                           "ui.json");
    ASSERT_TRUE(tmpl);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(tmpl->problems().empty()) << tmpl->problems().front().rule;
    GameObject* root = world.system<engine::Content>().instantiate(*tmpl);
    ASSERT_NE(root, nullptr);

    GameObject* add = root->transform().find("Add") ? &root->transform().find("Add")->gameObject() : nullptr;
    ASSERT_NE(add, nullptr);
    // Anchored to the middle of the bottom edge: x is 540 - 200 to 540 + 200. The button spans 100
    // to 250 units above the bottom, and with screen y running downwards that gives 1920 - 250 =
    // 1670 to 1920 - 100 = 1820.
    EXPECT_EQ(rt(add).screenRect(), (engine::UiRect{{340, 1670}, {740, 1820}})) << "laid out when instantiated";
    EXPECT_EQ(add->getComponent<engine::Image>()->fillMethod, engine::FillMethod::Radial360);
    EXPECT_EQ(root->transform().find("Add/Label")->gameObject().getComponent<engine::Text>()->alignment,
              engine::TextAnchor::MiddleCenter);

    // The label is stretched over the whole button, so the tap lands on the child as well and must
    // still reach the button. One click runs both entries, the one that finds Score by name and
    // the one that finds it by path: 5 + 2 = 7.
    tap({540, 1750});
    EXPECT_EQ(root->transform().find("Score")->gameObject().getComponent<Counter>()->total, 7);
}

} // namespace
} // namespace uitest
