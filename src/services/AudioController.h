#pragma once
// The game's sounds and music: one controller for the whole run, made from its template by
// the start-up sequence and kept across scene loads. It listens to the menus and the boards
// and plays a short sound, or switches between the menu track and the game track.
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>
#include <map>
#include <string>

namespace bv
{

class Button;
class GameObject;
class Scene;
struct Game;
struct Level;

class AudioController : public Behaviour<AudioController>
{
public:
    static constexpr const char* kObjectName = "Singleton_AudioController";
    static constexpr const char* kTemplatePath = "Prefabs/AudioController";

    /// The controller of the run, made on first call from the template (named
    /// kObjectName, initialised, kept across scene loads). Null when there is no template.
    static AudioController* GetInstance();

    /// Makes a template the way GetInstance loads it; none means there is no template.
    using TemplateLoader = std::function<Ref<GameObject>()>;
    /// Replaces where the template comes from (tests of a missing one); none restores the
    /// built-in template.
    static void SetTemplateLoader(TemplateLoader loader);
    /// The built-in template: the fourteen sources on children of one object, with the
    /// clips of the sound bank. Lives in the active scene, like every template.
    static Ref<GameObject> MakeTemplate();

    /// Fills the two maps from the sources.
    void Init();
    /// Starts (play true) or stops a short sound; nothing when sounds are off or the key is
    /// not a sound.
    void PlaySound(const std::string& key, bool playState);
    /// Starts the key's track when music is on and play is true and stops every other one;
    /// nothing when the key is not a track.
    void PlayMusic(const std::string& key, bool playState);

    /// The source of a sound or music key, null for an unknown key (tests look at it).
    [[nodiscard]] AudioSource* SoundSource(const std::string& key) const;
    [[nodiscard]] AudioSource* MusicSource(const std::string& key) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

    // Set on the template.
    Ref<AudioSource> m_backgroundMusic;
    Ref<AudioSource> m_gameMusic;
    Ref<AudioSource> m_btnClick;
    Ref<AudioSource> m_dlgOpen;
    Ref<AudioSource> m_coinsFly;
    Ref<AudioSource> m_successfulPurchase;
    Ref<AudioSource> m_lvlUp;
    Ref<AudioSource> m_tabSliding;
    Ref<AudioSource> m_putFigure;
    Ref<AudioSource> m_dropRow;
    Ref<AudioSource> m_combo;
    Ref<AudioSource> m_taskComplete;
    Ref<AudioSource> m_gameOver;
    Ref<AudioSource> m_matchBlocks;

private:
    void OnButtonClick(Button& button);
    void OnFlyObject();
    void OnSuccessfulPurchase();
    void OnGameHasBeenAdded(const Game& game);
    void OnTabSliding();
    void OnLevelUp(const Level& level);
    void OnPlayerMove(int score, int rows, int combo);
    void OnGameEnd(bool isGameOver);
    void OnChangeMusicState(bool state);
    void OnSceneLoaded(Scene& scene);

    static inline Ref<AudioController> s_instance;
    std::map<std::string, Ref<AudioSource>> m_soundsSources;
    std::map<std::string, Ref<AudioSource>> m_musicSources;
};

} // namespace bv
