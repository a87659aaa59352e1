/*
 * Event-driven playback for the game's sounds and music, run by a controller that is built on
 * demand. GetInstance clones a template holding one audio source per child object, then Init files
 * the clone's sources under sound and music keys. While the controller is enabled, events from the
 * menus, the boards and the scene manager reach small handlers, which turn them into a key for
 * PlaySound or PlayMusic. Those two read the player's settings on each call, so a changed setting
 * counts from the next request on. Played sounds are also noted in FeedbackHistory.
 */
#include "services/AudioController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "foundation/BoardEvents.h"
#include "foundation/EventManager.h"
#include "services/FeedbackHistory.h"
#include "services/Settings.h"
#include "services/SoundBank.h"

#include <utility>

namespace bv
{

namespace
{

constexpr float kMusicVolume = 0.6f;
constexpr const char* kMainMenuScene = "MainMenu";

// Empty by default, which makes GetInstance fall back to MakeTemplate.
AudioController::TemplateLoader s_templateLoader;

/// One source on its own child of the template, playing a clip of the sound bank.
Ref<AudioSource> AddSource(GameObject& root, const std::string& name, const std::string& clip)
{
    Ref<GameObject> child = GameObject::Create(name, &root.transform());
    auto& source = child->AddComponent<AudioSource>();
    source.clip = SoundBank::Get(clip);
    source.loop = SoundBank::IsMusic(clip);
    // The loop flag just set decides the volume: a music clip loops at 0.6, while a short sound
    // plays once at full volume.
    source.volume = source.loop ? kMusicVolume : 1.0f;
    return source.RefAs<AudioSource>();
}

// Null can mean an unknown key or a stored reference that yields no source, so callers need just
// one check.
AudioSource* Find(const std::map<std::string, Ref<AudioSource>>& sources, const std::string& key)
{
    const auto found = sources.find(key);
    return found == sources.end() ? nullptr : found->second.Get();
}

} // namespace

// A failed attempt leaves s_instance unset, so callers must handle null, and the next call tries
// the template again and logs again.
AudioController* AudioController::GetInstance()
{
    if (s_instance.IsValid())
        return s_instance.Get();
    const Ref<GameObject> prefab = s_templateLoader ? s_templateLoader() : MakeTemplate();
    if (!prefab)
    {
        Log::Info("Audio: no template at {}; the game plays no sounds", kTemplatePath);
        return nullptr;
    }
    Ref<GameObject> object = Instantiate(*prefab);
    object->SetName(kObjectName);
    AudioController* controller = object->GetComponent<AudioController>();
    if (!controller)
    {
        Log::Info("Audio: the template at {} has no audio controller", kTemplatePath);
        // The clone is of no use without its controller and was never registered, so it is removed
        // here rather than left in the scene.
        Destroy(object);
        return nullptr;
    }
    s_instance = controller->RefAs<AudioController>();
    // Init has to work on the clone, not the template: the maps copy the source references, and
    // those must already be the clone's own, as OnCloned leaves them.
    controller->Init();
    object->DontDestroyOnLoad();
    Log::Info("Audio: controller ready{}", AudioSource::IsAudible() ? "" : ", silent (no device)");
    return controller;
}

void AudioController::SetTemplateLoader(TemplateLoader loader)
{
    s_templateLoader = std::move(loader);
}

// The second name is the child object's, the third is the clip's key in the sound bank. They often
// differ: the child "CoinsFly" plays the clip "ObjFly". The keys that Init uses are the clip
// names, not the child names.
Ref<GameObject> AudioController::MakeTemplate()
{
    Ref<GameObject> root = GameObject::CreateTemplate("AudioController");
    auto& controller = root->AddComponent<AudioController>();
    controller.m_backgroundMusic = AddSource(*root, "BackgroundMusic", "MenuMusic");
    controller.m_gameMusic = AddSource(*root, "GameMusic", "GameMusic");
    controller.m_btnClick = AddSource(*root, "BtnClick", "Click");
    controller.m_dlgOpen = AddSource(*root, "DlgOpen", "Click");
    controller.m_coinsFly = AddSource(*root, "CoinsFly", "ObjFly");
    controller.m_successfulPurchase = AddSource(*root, "SuccessfulPurchase", "Purchase");
    controller.m_lvlUp = AddSource(*root, "LvlUp", "LvlUp");
    controller.m_tabSliding = AddSource(*root, "TabSliding", "TabSliding");
    controller.m_putFigure = AddSource(*root, "PutFigure", "Figure");
    controller.m_dropRow = AddSource(*root, "DropRow", "Row");
    controller.m_combo = AddSource(*root, "Combo", "Combo");
    controller.m_taskComplete = AddSource(*root, "TaskComplete", "TaskComplete");
    controller.m_gameOver = AddSource(*root, "GameOver", "GameOver");
    controller.m_matchBlocks = AddSource(*root, "MatchBlocks", "Match");
    return root;
}

// Assigning whole maps replaces earlier entries, so a second call rebuilds them instead of adding
// to them. The keys must match the strings the handlers pass, since an unmatched key is dropped
// without a log line.
void AudioController::Init()
{
    // The dialog-open source is the click everyone hears; the button's own stays unused.
    m_soundsSources = {
        {"Click", m_dlgOpen},     {"ObjFly", m_coinsFly},       {"Purchase", m_successfulPurchase},
        {"LvlUp", m_lvlUp},       {"TabSliding", m_tabSliding}, {"Figure", m_putFigure},
        {"Row", m_dropRow},       {"Combo", m_combo},           {"TaskComplete", m_taskComplete},
        {"GameOver", m_gameOver},
    };
    m_musicSources = {
        {"MenuMusic", m_backgroundMusic},
        {"GameMusic", m_gameMusic},
    };
}

void AudioController::PlaySound(const std::string& key, bool playState)
{
    // The setting is checked before playState, so with sounds off neither a start nor a stop
    // reaches the source.
    if (!Settings::SoundsOn())
        return;
    AudioSource* source = SoundSource(key);
    if (!source)
        return;
    if (playState)
    {
        source->Play();
        // Recorded only after Play was called, so muted sounds, unknown keys and stops never enter
        // the history.
        FeedbackHistory::RecordSound(key);
    }
    else
    {
        source->Stop();
    }
}

void AudioController::PlayMusic(const std::string& key, bool playState)
{
    // This check must come before the loop. With an unknown key no track would match, and the loop
    // would stop all the music.
    if (!m_musicSources.contains(key))
        return;
    const bool musicOn = Settings::MusicOn();
    for (const auto& [trackKey, track] : m_musicSources)
    {
        AudioSource* source = track.Get();
        if (!source)
            continue;
        // One track at most passes this test. With "MenuMusic", music on and playState true, the
        // menu track starts and the game track stops; with playState false or music off, both
        // stop, whichever key was given.
        if (trackKey == key && musicOn && playState)
            source->Play();
        else
            source->Stop();
    }
}

AudioSource* AudioController::SoundSource(const std::string& key) const
{
    return Find(m_soundsSources, key);
}

AudioSource* AudioController::MusicSource(const std::string& key) const
{
    return Find(m_musicSources, key);
}

// Each subscription has its counterpart in OnDisable with the same object and method. Add or
// remove them in pairs, or a disabled controller would go on reacting to the event.
void AudioController::OnEnable()
{
    EventManager::ButtonClickEvent.Subscribe(this, &AudioController::OnButtonClick);
    EventManager::FlyObjectEvent.Subscribe(this, &AudioController::OnFlyObject);
    EventManager::SuccessfulPurchaseEvent.Subscribe(this, &AudioController::OnSuccessfulPurchase);
    EventManager::GameHasBeenAddedEvent.Subscribe(this, &AudioController::OnGameHasBeenAdded);
    EventManager::TabSlidingEvent.Subscribe(this, &AudioController::OnTabSliding);
    EventManager::LevelUpEvent.Subscribe(this, &AudioController::OnLevelUp);
    GridEvents::PlayerMoveEvent.Subscribe(this, &AudioController::OnPlayerMove);
    GameControllerEvents::EndOfGameEvent.Subscribe(this, &AudioController::OnGameEnd);
    EventManager::ChangeMusicStateEvent.Subscribe(this, &AudioController::OnChangeMusicState);
    SceneManager::SceneLoadedEvent.Subscribe(this, &AudioController::OnSceneLoaded);
}

void AudioController::OnDisable()
{
    EventManager::ButtonClickEvent.Unsubscribe(this, &AudioController::OnButtonClick);
    EventManager::FlyObjectEvent.Unsubscribe(this, &AudioController::OnFlyObject);
    EventManager::SuccessfulPurchaseEvent.Unsubscribe(this, &AudioController::OnSuccessfulPurchase);
    EventManager::GameHasBeenAddedEvent.Unsubscribe(this, &AudioController::OnGameHasBeenAdded);
    EventManager::TabSlidingEvent.Unsubscribe(this, &AudioController::OnTabSliding);
    EventManager::LevelUpEvent.Unsubscribe(this, &AudioController::OnLevelUp);
    GridEvents::PlayerMoveEvent.Unsubscribe(this, &AudioController::OnPlayerMove);
    GameControllerEvents::EndOfGameEvent.Unsubscribe(this, &AudioController::OnGameEnd);
    EventManager::ChangeMusicStateEvent.Unsubscribe(this, &AudioController::OnChangeMusicState);
    SceneManager::SceneLoadedEvent.Unsubscribe(this, &AudioController::OnSceneLoaded);
}

void AudioController::OnDestroy()
{
    // Only the registered controller clears the reference; destroying another one must not
    // unregister the one in use.
    if (s_instance.Is(this))
        s_instance.Reset();
}

// A copied controller starts with references to the template's sources, and Remap swaps each for
// its counterpart in the clone. A new source field must join this list, or the clone would keep
// pointing at the template's source.
void AudioController::OnCloned(const CloneMap& map)
{
    for (Ref<AudioSource>* source :
         {&m_backgroundMusic, &m_gameMusic, &m_btnClick, &m_dlgOpen, &m_coinsFly,
          &m_successfulPurchase, &m_lvlUp, &m_tabSliding, &m_putFigure, &m_dropRow, &m_combo,
          &m_taskComplete, &m_gameOver, &m_matchBlocks})
        *source = map.Remap(*source);
}

void AudioController::OnButtonClick(Button& /*button*/)
{
    PlaySound("Click", true);
}

void AudioController::OnFlyObject()
{
    PlaySound("ObjFly", true);
}

void AudioController::OnSuccessfulPurchase()
{
    PlaySound("Purchase", true);
}

void AudioController::OnGameHasBeenAdded(const Game& /*game*/)
{
    PlaySound("Purchase", true);
}

void AudioController::OnTabSliding()
{
    PlaySound("TabSliding", true);
}

void AudioController::OnLevelUp(const Level& /*level*/)
{
    PlaySound("LvlUp", true);
}

// One move makes one sound, and the combo is tested first: rows 2 with combo 3 plays "Combo", rows
// 1 with combo 1 plays "Row", and rows 0 with combo 1 plays "Figure".
void AudioController::OnPlayerMove(int /*score*/, int rows, int combo)
{
    if (combo >= 2)
        PlaySound("Combo", true);
    else if (rows <= 0)
        PlaySound("Figure", true);
    else
        PlaySound("Row", true);
}

void AudioController::OnGameEnd(bool isGameOver)
{
    PlaySound(isGameOver ? "GameOver" : "TaskComplete", true);
}

// PlayMusic reads the stored setting as well, so a true state starts the menu track only if the
// setting is already on when the event is raised.
void AudioController::OnChangeMusicState(bool state)
{
    PlayMusic("MenuMusic", state);
}

void AudioController::OnSceneLoaded(Scene& scene)
{
    // Every scene not named "MainMenu" gets the game track, so a new menu-like scene needs its own
    // case here.
    PlayMusic(scene.Name() == kMainMenuScene ? "MenuMusic" : "GameMusic", true);
}

} // namespace bv
