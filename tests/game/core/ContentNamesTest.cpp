// The names content files use for the run spine: enumerations by name, rows,
// references and the operations buttons bind to.
#include "game/RunFixture.h"
#include "app/Registration.h"
#include "engine/content/Content.h"

namespace {

class ContentNames : public RunFixture {
public:
    void SetUp() override {
        RunFixture::SetUp();
        // Templates name components by type, so the registry must be filled before any test parses
        // one.
        registerAllComponents();
    }
};

TEST_F(ContentNames, ATemplateSetsRowsByEnumerationNames) {
    auto& content = w().system<engine::Content>();
    auto tmpl = content.parseText(R"({"name": "ui",
  "components": [
    {"type": "eventPanelGame", "btnStart": "Start",
     "listPanel": [{"type": "PanelMain", "objPanel": "Main"}, {"type": "PanelLose", "objPanel": "Lose"},
                   {"type": "PanelLoading", "objPanel": "Loading"}]},
    {"type": "SoundManager", "imgBtnSound": "Main/Sound", "sprOnSound": "soundOn", "sprOffSound": "soundOff",
     "listInfoTypeAudioSources": [{"type": "audioSourceInGame", "audioSource": "Channel"}],
     "listInfoAudioClip": [{"type": "audiClipGate", "audioClip": "gate"}]}
  ],
  "children": [
    {"name": "Main", "children": [{"name": "Sound", "components": [{"type": "Image"}]}]},
    {"name": "Lose", "active": false},
    {"name": "Loading", "active": false, "components": [{"type": "eventLoadingInGame", "imgBar": "Bar", "timeLoading": 0.5}],
     "children": [{"name": "Bar", "components": [{"type": "Image"}]}]},
    {"name": "Start", "components": [{"type": "startGame"}], "children": [{"name": "Hint"}]},
    {"name": "Channel", "components": [{"type": "AudioSource"}]}
  ]})",
                                  "ui-test");
    // The first problem's text is printed on failure; the empty check keeps the message itself
    // from indexing an empty list.
    ASSERT_TRUE(tmpl->ok()) << (tmpl->problems().empty() ? "" : tmpl->problems()[0].text());
    auto* root = content.instantiate(*tmpl);
    ASSERT_NE(root, nullptr);
    auto* p = root->getComponent<eventPanelGame>();
    ASSERT_EQ(p->listPanel.size(), 3u);
    EXPECT_EQ(p->listPanel[1].type, panelType::PanelLose);
    // The template gives objPanel as a name, and instantiation turns it into a reference to the
    // child object of that name.
    EXPECT_EQ(p->listPanel[1].objPanel->name(), "Lose");
    auto* s = root->getComponent<SoundManager>();
    // The odd spelling is the enumerator's own, and content has to use it letter for letter.
    EXPECT_EQ(s->listInfoAudioClip[0].type, typeAudioClip::audiClipGate);
    EXPECT_EQ(s->listInfoTypeAudioSources[0].type, typeAudioSource::audioSourceInGame);
    // The row names the object "Channel", while the field wants an AudioSource, so the reference
    // resolves to the component on that object.
    EXPECT_NE(s->getAudioSource(typeAudioSource::audioSourceInGame), nullptr);

    // A button binds showHidePanel with the type's number.
    const auto* type = engine::ComponentRegistry::instance().findFor(*p);
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->op("showHidePanel"), nullptr);
    EXPECT_EQ(type->op("showHidePanel")->arg, engine::ArgKind::Int);
    // Called through the registry by name, as a button would do it. The number 3 has to stay that
    // of PanelLose, or bound buttons open another panel.
    engine::ComponentRegistry::instance().call(*p, "showHidePanel", engine::OpArg{3});
    // Lose starts inactive and Main active in the template, so both checks see a change made by
    // the call.
    EXPECT_TRUE(root->transform().find("Lose")->gameObject().activeSelf());
    EXPECT_FALSE(root->transform().find("Main")->gameObject().activeSelf());
}

} // namespace
