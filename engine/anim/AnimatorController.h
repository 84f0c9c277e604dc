#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/PoseLibrary.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/TypeInfo.h"

namespace engine {

enum class AnimParamType : uint8_t { Float, Bool, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

enum class AnimTest : uint8_t { Greater, Less, True, False, Set };

struct AnimCondition {
    int parameter = 0; // index into the controller's parameters
    AnimTest test = AnimTest::True;
    float value = 0;
};

// A call at a normalised time of a state, once per loop.
struct AnimEvent {
    float time = 0;
    std::string op;
    OpArg arg;
    std::string path; // child path of the receiver; empty: the animator's object and its children
};

struct AnimState {
    std::string name;
    PoseKind pose = PoseKind::Rest;
    PoseParams poseParams;
    float speed = 1;
    float duration = 1; // seconds of one cycle at speed 1
    bool loop = true;
    std::vector<AnimEvent> events;      // sorted by time
    std::vector<int> transitions;       // indices into the controller's transitions, in file order
};

struct AnimTransition {
    int from = -1; // -1: any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    float exitTime = -1; // < 0: none; else not taken before this normalised time (loops counted)
    float blend = 0;     // seconds
    bool toSelf = false; // any-state only: may re-enter the current state
};

// States, parameters and transitions of one animator controller, from
// content/anim/<Name>.json (format in docs/animation-format.md). Immutable
// once loaded; animators share it.
class AnimatorController {
public:
    // Null when the file is missing or broken; its problem (the file, the
    // place as a JSON Pointer such as "/states/2/events/0/time", and what is
    // wrong) is added to `problems`, as every content reader reports them.
    static std::shared_ptr<const AnimatorController> read(std::string_view text, const std::string& source,
                                                          ContentProblems& problems);
    static std::shared_ptr<const AnimatorController> load(const std::filesystem::path& file, ContentProblems& problems);
    // The same, logging the problem.
    static std::shared_ptr<const AnimatorController> fromFile(const std::filesystem::path& file);
    static std::shared_ptr<const AnimatorController> fromText(std::string_view text, const std::string& source);

    const std::string& name() const { return m_name; }
    const std::string& source() const { return m_source; }
    const std::vector<AnimParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimState>& states() const { return m_states; }
    const std::vector<AnimTransition>& transitions() const { return m_transitions; }
    // Any-state transitions, in file order; they are tried before the current state's.
    const std::vector<int>& anyStateTransitions() const { return m_anyState; }
    int defaultState() const { return m_defaultState; }

    int parameterIndex(std::string_view name) const;
    // A parameter name as a number, the same for every controller (interned
    // once, kept for the process), and this controller's index for it (-1
    // when it has no such parameter): no name compared on hot paths.
    static int parameterKey(std::string_view name);
    static std::string parameterName(int key);
    int parameterIndexOfKey(int key) const {
        return key >= 0 && static_cast<size_t>(key) < m_byKey.size() ? m_byKey[static_cast<size_t>(key)] : -1;
    }
    int stateIndex(std::string_view name) const;

private:
    friend class AnimatorControllerParser;
    std::string m_name;
    std::string m_source;
    std::vector<AnimParameter> m_parameters;
    std::vector<AnimState> m_states;
    std::vector<AnimTransition> m_transitions;
    std::vector<int> m_anyState;
    std::vector<int> m_byKey; // parameter key -> index, -1 where none
    int m_defaultState = 0;
};

} // namespace engine
