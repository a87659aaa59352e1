/*
 * Runs a timer box as a state machine: the box owns five state objects, forwards taps and frame
 * updates to the current one, and offers them the helpers that show its parts. Init finds the pack
 * and makes the states, then either resumes the stored state or picks one from ownership, level,
 * timer and connection. Every change goes through SetState, which also stores the new state's
 * name. Hiding the object silences the states but keeps the current one, so showing it again
 * applies that state anew.
 */
#include "menus/BoxUI.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/PopUpText.h"
#include "menus/BoxUIState_Disconnect.h"
#include "menus/BoxUIState_Get.h"
#include "menus/BoxUIState_LvlReq.h"
#include "menus/BoxUIState_Timer.h"
#include "menus/BoxUIState_Unbought.h"
#include "progression/Balance.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "store/Data.h"

#include <algorithm>

namespace bv
{

BoxUI::BoxUI() = default;
BoxUI::~BoxUI() = default;

// Copies the scene settings and the key but not the pack, the states or the current state. Each
// state is built around its own box, so a shared one would act on the source. Until its Init a
// copy ignores taps and updates.
BoxUI::BoxUI(const BoxUI& o)
    : Behaviour<BoxUI>(o), m_packKey(o.m_packKey), m_timerText(o.m_timerText),
      m_lvlReqText(o.m_lvlReqText), m_tasksCountText(o.m_tasksCountText),
      m_speedUpPriceText(o.m_speedUpPriceText), m_openText(o.m_openText),
      m_boughtIcon(o.m_boughtIcon), m_unboughtIcon(o.m_unboughtIcon), m_wifiIcon(o.m_wifiIcon),
      m_back(o.m_back), m_openState(o.m_openState), m_unOpenState(o.m_unOpenState),
      m_hardLvlBar(o.m_hardLvlBar), m_button(o.m_button)
{
    // A copy makes its own states at its Init.
}

// The copied references still lead to the source's parts, and remapping turns them to the clone's
// own. A new Ref member needs a line here and in the copy constructor. The background sprites are
// shared between copies and need none.
void BoxUI::OnCloned(const CloneMap& map)
{
    m_timerText = map.Remap(m_timerText);
    m_lvlReqText = map.Remap(m_lvlReqText);
    m_tasksCountText = map.Remap(m_tasksCountText);
    m_speedUpPriceText = map.Remap(m_speedUpPriceText);
    m_openText = map.Remap(m_openText);
    m_boughtIcon = map.Remap(m_boughtIcon);
    m_unboughtIcon = map.Remap(m_unboughtIcon);
    m_wifiIcon = map.Remap(m_wifiIcon);
    m_back = map.Remap(m_back);
    m_hardLvlBar = map.Remap(m_hardLvlBar);
    m_button = map.Remap(m_button);
}

// --- What the profile and the store say ---------------------------------------------------

bool BoxUI::IsBought() const
{
    const std::vector<std::string>& owned = User::Instance().TimersTasks();
    return std::find(owned.begin(), owned.end(), m_packKey) != owned.end();
}

bool BoxUI::IsUnlock() const
{
    // The test of m_pack must come before the dereference, since a pack may be owned by key and
    // yet be absent from the configuration.
    return IsBought() && m_pack && TaskPackRules::IsTimerEnded(*m_pack);
}

std::string BoxUI::SavedState() const
{
    return Data::GetString(m_packKey + kStateKeySuffix);
}

void BoxUI::SetSavedState(const std::string& name) const
{
    // The value goes first and the key second. A pack with the key "small" is stored under
    // "smallboxState".
    Data::SetString(name, m_packKey + kStateKeySuffix);
}

bool BoxUI::HasSavedState() const
{
    return Data::ContainsKey(m_packKey + kStateKeySuffix);
}

bool BoxUI::IsTimerWasRestarted() const
{
    return Data::GetBool(m_packKey + kRestartedKeySuffix);
}

void BoxUI::SetIsTimerWasRestarted(bool restarted) const
{
    Data::SetBool(restarted, m_packKey + kRestartedKeySuffix);
}

// --- States -------------------------------------------------------------------------------

void BoxUI::MakeStates()
{
    // The five are made together, so m_get stands for them all. Making them again would destroy
    // the object that m_currentState points to.
    if (m_get)
        return;
    m_get = std::make_unique<BoxUIState_Get>(*this);
    m_timer = std::make_unique<BoxUIState_Timer>(*this);
    m_disconnect = std::make_unique<BoxUIState_Disconnect>(*this);
    m_lvlReq = std::make_unique<BoxUIState_LvlReq>(*this);
    m_unbought = std::make_unique<BoxUIState_Unbought>(*this);
}

void BoxUI::Init()
{
    if (!m_pack)
    {
        if (const TaskPack* pack = Balance::Instance().TaskPackDictionary.Find(m_packKey))
            m_pack = *pack;
        else
            Log::Info("Timer box {}: no such pack in the configuration", m_packKey);
    }
    MakeStates();
    if (!m_pack)
    {
        // Nothing to open or to wait for: the box stays closed to every tap.
        gameObject().SetActive(false);
        return;
    }
    SetFirstState();
}

// The order of the tests sets the priority: an owned box that needs level 5 shows the level
// requirement at level 3 even if its timer has ended. The pack is dereferenced unchecked, so it
// must have been found first.
IBoxUIState* BoxUI::ChooseState()
{
    if (!IsBought())
        return m_unbought.get();
    if (User::Instance().CurrentLevel().levelValue < m_pack->lvlRequired)
        return m_lvlReq.get();
    if (TaskPackRules::IsTimerEnded(*m_pack))
        return m_get.get();
    if (TaskPackRules::IsConnectedToServer())
        return m_timer.get();
    return m_disconnect.get();
}

void BoxUI::SetFirstState()
{
    // A stored state is resumed even if the facts have moved on, as its own updates catch up: a
    // box saved as waiting whose time has run out becomes ready at the timer state's first look.
    IBoxUIState* state = nullptr;
    if (HasSavedState())
    {
        state = GetStateByName(SavedState());
        // Only this box writes the name, but a store is a file: a name that is none of
        // the five must not leave the box without a face and deaf to taps.
        if (state == nullptr)
            Log::Info("Timer box {}: stored state \"{}\" is unknown; choosing afresh", m_packKey,
                      SavedState());
        // A box left ready whose timer was restarted since (a completed task of its pack)
        // would open again before its time: with a verified clock that says so, it waits.
        else if (state == m_get.get() && TaskPackRules::IsConnectedToServer() && !IsUnlock())
            state = nullptr;
    }
    if (state == nullptr)
        state = ChooseState();
    SetState(*state);
}

// The old state is shut down first, so that its listeners and visuals do not linger under the new
// one. The pointer and the stored name are set before the new state is applied, because applying
// it may switch again at once: a timer that has already run out goes straight to ready. Storing
// the name last would overwrite the later state with the earlier one.
void BoxUI::SetState(IBoxUIState& state)
{
    if (m_currentState)
        m_currentState->OnDisable();
    m_currentState = &state;
    SetSavedState(state.Name());
    state.SetState();
}

IBoxUIState* BoxUI::GetStateByName(const std::string& name)
{
    // Makes the states if needed, so the lookup also works before Init.
    MakeStates();
    for (IBoxUIState* state :
         {m_get.get(), m_timer.get(), m_disconnect.get(), m_lvlReq.get(), m_unbought.get()})
        if (name == state->Name())
            return state;
    return nullptr;
}

bool BoxUI::IsInGetState() const
{
    // Before the states exist both pointers are null and would compare equal, hence the first
    // test.
    return m_currentState != nullptr && m_currentState == m_get.get();
}

void BoxUI::OnBtnDown()
{
    if (m_currentState == nullptr)
        return;
    // Must precede the tap, which moves the box out of the ready state and would make this test
    // fail. The false says that the player, not the assistant, opened it.
    if (IsInGetState() && m_pack)
        EventManager::BoxWasOpenedEvent.SafeInvoke(*m_pack, false);
    m_currentState->OnBtnDown();
}

void BoxUI::OpenBoxFromAssistant()
{
    if (!IsInGetState() || !m_pack)
        return;
    // Opens the box first and reports it afterwards with true, the reverse of the order in
    // OnBtnDown. The copy keeps the event's pack independent of what the opening does to the box.
    const TaskPack pack = *m_pack;
    m_currentState->OnBtnDown();
    EventManager::BoxWasOpenedEvent.SafeInvoke(pack, true);
}

void BoxUI::Update()
{
    if (m_currentState)
        m_currentState->UpdateState();
}

void BoxUI::OnEnable()
{
    // Back from being hidden: the state listens again, and shows itself afresh.
    if (m_currentState)
        m_currentState->SetState();
}

void BoxUI::OnDisable()
{
    // Goes through all five, which may still be null if Init has not run. m_currentState is left
    // as it is for OnEnable to apply again.
    for (IBoxUIState* state :
         {m_get.get(), m_timer.get(), m_disconnect.get(), m_lvlReq.get(), m_unbought.get()})
        if (state)
            state->OnDisable();
}

// --- The parts ----------------------------------------------------------------------------

namespace
{

// Skips parts that are not set, and objects already in the wanted state, so repeated calls cause
// no needless activation.
void SetShown(GameObject* object, bool shown)
{
    if (object && object->ActiveSelf() != shown)
        object->SetActive(shown);
}

template <class T> GameObject* ObjectOf(const Ref<T>& ref)
{
    T* component = ref.Get();
    return component ? &component->gameObject() : nullptr;
}

} // namespace

void BoxUI::Show(Part part, bool shown)
{
    switch (part)
    {
    case Part::Timer:
        SetShown(ObjectOf(m_timerText), shown);
        break;
    case Part::LvlReq:
        SetShown(ObjectOf(m_lvlReqText), shown);
        break;
    case Part::TasksCount:
        SetShown(ObjectOf(m_tasksCountText), shown);
        break;
    case Part::SpeedUpPrice:
        SetShown(ObjectOf(m_speedUpPriceText), shown);
        break;
    case Part::Open:
        SetShown(ObjectOf(m_openText), shown);
        break;
    case Part::BoughtIcon:
        SetShown(ObjectOf(m_boughtIcon), shown);
        break;
    case Part::UnboughtIcon:
        SetShown(ObjectOf(m_unboughtIcon), shown);
        break;
    case Part::WifiIcon:
        SetShown(ObjectOf(m_wifiIcon), shown);
        break;
    case Part::HardLvlBar:
        SetShown(ObjectOf(m_hardLvlBar), shown);
        break;
    }
}

void BoxUI::ShowOnly(std::initializer_list<Part> parts)
{
    // Every part is visited, so what the previous state showed gets hidden. A new Part has to be
    // added to this list and to the switch in Show, or it would keep its old visibility.
    for (Part part : {Part::Timer, Part::LvlReq, Part::TasksCount, Part::SpeedUpPrice, Part::Open,
                      Part::BoughtIcon, Part::UnboughtIcon, Part::WifiIcon, Part::HardLvlBar})
        Show(part, std::find(parts.begin(), parts.end(), part) != parts.end());
}

void BoxUI::ShowPackFigures()
{
    if (!m_pack)
        return;
    if (Slider* bar = m_hardLvlBar.Get())
        bar->SetValueWithoutNotify(static_cast<float>(m_pack->hardLvl));
    SetText(m_tasksCountText, "\u00d7" + std::to_string(m_pack->tasksCount));
}

// The background is not a Part, so ShowOnly does not reset it; the state that sets it must also
// undo it.
void BoxUI::SetReadyBackground(bool ready)
{
    if (Image* back = m_back.Get())
        back->sprite = ready ? m_openState : m_unOpenState;
}

void BoxUI::SetShaking(bool shaking)
{
    if (Image* icon = m_boughtIcon.Get())
        if (Animator* animator = icon->gameObject().GetComponent<Animator>())
            animator->SetBool(kShake, shaking);
}

void BoxUI::SetText(const Ref<Text>& text, const std::string& value)
{
    if (Text* shown = text.Get())
        shown->SetText(value);
}

void BoxUI::ShowPopUp(const std::string& text)
{
    PopUpText* popUp = PopUpText::instance.Get();
    if (popUp == nullptr)
        return;
    // A camera's own position is the middle of its view, which centres the message. Without a main
    // camera it falls back to the origin.
    const Camera* camera = Camera::Main();
    popUp->Show(text, camera ? camera->transform().Position().XY() : Vec2{});
}

} // namespace bv
