/*
 * Draws the full-screen adverts and the consent form that AdProvider asks for. Install creates one
 * object that outlives scenes, builds both pages hidden and registers the callbacks that lead to
 * Present and PresentConsent. From then on a show only refills a page and activates it. Update
 * runs the close delay and the reward clock, and the outcome goes back through AdProvider's Report
 * calls or the stored consent answer. Only one of the two pages can be up at a time, since each
 * request is refused while either is showing.
 */
#include "services/ads/HouseAdScreen.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/GameName.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"
#include "services/ads/AdSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
constexpr Color kShade = Color::Rgb(12, 14, 24);
constexpr float kPictureSize = 620.0f;
constexpr float kPictureTop = 300.0f;
constexpr Vec2 kCloseSize{120.0f, 120.0f};
constexpr Vec2 kBarSize{760.0f, 36.0f};
constexpr float kBarBottom = 110.0f;
constexpr Vec2 kConsentSize{920.0f, 860.0f};
constexpr Vec2 kConsentButtonSize{380.0f, 140.0f};
// Game ids run from 1 to this count. The rotation, the strip of icons and its width all depend on
// it.
constexpr int kGamesCount = 6;
// The strip of all six games under the page's own, the shown one larger.
constexpr float kStripIconSize = 120.0f;
constexpr float kStripShownSize = 150.0f;
constexpr float kStripGap = 22.0f;
constexpr float kStripBottom = 280.0f;
// ----------------------------------------------------------------------------------------

UIRect Anchored(Vec2 anchor, Vec2 position, Vec2 size)
{
    // The pivot equals the anchor, so the position is measured between matching points of the
    // object and its parent. With anchor {1, 1} and position {-40, -40} the top right corner sits
    // 40 units in from the parent's.
    UIRect rect;
    rect.anchor = anchor;
    rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    return rect;
}

// For a stretched rect the position field carries the margins, not an offset.
UIRect Stretched(Vec2 margins = {})
{
    UIRect rect;
    rect.stretch = true;
    rect.position = margins;
    return rect;
}

Ref<GameObject> AddRect(const std::string& name, Transform* parent, const UIRect& rect)
{
    Ref<GameObject> object = GameObject::Create(name, parent);
    object->AddComponentInstance(std::make_shared<UIRect>(rect));
    return object;
}

Ref<Text> AddLabel(const std::string& name, Transform* parent, const UIRect& rect, float size,
                   Color color, bool bold)
{
    auto& text = AddRect(name, parent, rect)->AddComponent<Text>();
    text.fontSize = size;
    // Gives the text room to shrink to half its size: 110 may go down to 55.
    text.minFontSize = size * 0.5f;
    text.color = color;
    text.bold = bold;
    return text.RefAs<Text>();
}

Button& AddButton(const std::string& name, Transform* parent, const UIRect& rect, Color color)
{
    Ref<GameObject> object = AddRect(name, parent, rect);
    auto& face = object->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = color;
    return object->AddComponent<Button>();
}

// The listener holds a Ref, not a pointer, so a press that arrives after the screen is gone does
// nothing.
template <class F> void Bind(Button& button, const Ref<HouseAdScreen>& screen, F action)
{
    button.AddListener(
        [screen, action]
        {
            if (HouseAdScreen* s = screen.Get())
                action(*s);
        });
}

void SetActive(const Ref<GameObject>& object, bool active)
{
    if (GameObject* o = object.Get())
        o->SetActive(active);
}

void SetText(const Ref<Text>& text, const std::string& value)
{
    if (Text* t = text.Get())
        t->SetText(value);
}

std::string LowerName(int gameId)
{
    std::string name(ToString(static_cast<GameName>(gameId)));
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can have.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

/// The six games take turns, so that a player sees all of them.
int NextGameId()
{
    static int s_last = 0;
    // Goes 1, 2 and so on up to 6, then 6 % 6 + 1 is 1 again. The static keeps the turn between
    // shows, and interstitial and rewarded adverts share it.
    s_last = s_last % kGamesCount + 1;
    return s_last;
}

} // namespace

// May be called again, as each advert reload does: an existing screen is kept, and only the
// presenter is registered anew.
void HouseAdScreen::Install()
{
    if (!s_instance.IsValid())
    {
        Ref<GameObject> root = GameObject::Create(kObjectName);
        // Scene changes must not take the screen away, since an advert may be up while the scene
        // under it is replaced.
        root->DontDestroyOnLoad();
        root->AddComponent<Canvas>().sortingOrder = kCanvasOrder;
        root->AddComponentInstance(std::make_shared<UIRect>(Stretched()));
        auto& screen = root->AddComponent<HouseAdScreen>();
        s_instance = screen.RefAs<HouseAdScreen>();
        screen.Build();
    }
    const Ref<HouseAdScreen> screen = s_instance;
    // The callbacks check the Ref on each call and answer false once the screen is gone, so the
    // provider learns that nothing was shown.
    AdProvider::SetPresenter(
        {.present = [screen](AdKind kind, bool muted)
         { return screen.IsValid() && screen.Get()->Present(kind, muted); },
         .presentConsent = [screen](std::function<void(bool)> onAnswer)
         { return screen.IsValid() && screen.Get()->PresentConsent(std::move(onAnswer)); }});
}

HouseAdScreen* HouseAdScreen::Current()
{
    return s_instance.Get();
}

void HouseAdScreen::OnDestroy()
{
    // Clears the shared reference only if it still points to this object, so a late destroy cannot
    // unhook a newer screen.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

// Runs once for each screen. It sets up fixed layout, art and listeners; texts are left to
// FillPage and PresentConsent, which read them at show time in the language then in use.
void HouseAdScreen::Build()
{
    const Ref<HouseAdScreen> self = RefAs<HouseAdScreen>();
    Transform* root = &transform();

    m_adPage = AddRect("AdPage", root, Stretched());
    auto& shade = m_adPage->AddComponent<Image>();
    shade.color = kShade;
    Transform* page = &m_adPage->transform();
    m_badge =
        AddLabel("txt_adBadge", page, Anchored({0.0f, 1.0f}, {40.0f, -60.0f}, {300.0f, 70.0f}),
                 40.0f, art::kTextDim, true);
    m_badge.Get()->align = TextAlign::Left;

    Button& picture = AddButton(
        "btn_adPicture", page,
        Anchored({0.5f, 1.0f}, {0.0f, -kPictureTop}, {kPictureSize, kPictureSize}), Color::White());
    m_picture = picture.gameObject().GetComponent<Image>()->RefAs<Image>();
    m_picture.Get()->preserveAspect = true;
    Bind(picture, self, [](HouseAdScreen& s) { s.OnPictureDown(); });

    // 300 + 620 + 60 puts the name 980 units below the top edge; the two lines under it follow at
    // 1130 and 1260.
    const float nameTop = kPictureTop + kPictureSize + 60.0f;
    m_gameName =
        AddLabel("txt_adGameName", page, Anchored({0.5f, 1.0f}, {0.0f, -nameTop}, {960.0f, 140.0f}),
                 110.0f, art::kText, true);
    m_gameLine = AddLabel("txt_adGameLine", page,
                          Anchored({0.5f, 1.0f}, {0.0f, -(nameTop + 150.0f)}, {900.0f, 120.0f}),
                          56.0f, art::kAccent, false);
    m_callToAction = AddLabel("txt_adCallToAction", page,
                              Anchored({0.5f, 1.0f}, {0.0f, -(nameTop + 280.0f)}, {900.0f, 140.0f}),
                              48.0f, art::kTextDim, false);

    m_stripTitle = AddLabel(
        "txt_adMoreGames", page,
        Anchored({0.5f, 0.0f}, {0.0f, kStripBottom + kStripShownSize + 20.0f}, {900.0f, 60.0f}),
        44.0f, art::kTextDim, true);
    // Six icons of 120 and five gaps of 22 make 830 units.
    const float stripWidth = kGamesCount * kStripIconSize + (kGamesCount - 1) * kStripGap;
    for (int id = 1; id <= kGamesCount; ++id)
    {
        // Centre of each icon, measured from the middle of the page. Id 1 lands at -415 + 0 + 60 =
        // -355 and id 6 at -415 + 710 + 60 = 355, so the strip is centred.
        const float x = -stripWidth / 2.0f +
                        static_cast<float>(id - 1) * (kStripIconSize + kStripGap) +
                        kStripIconSize / 2.0f;
        UIRect rect = Anchored({0.5f, 0.0f}, {x, kStripBottom}, {kStripIconSize, kStripIconSize});
        auto& icon = AddRect("img_adGame" + std::to_string(id), page, rect)->AddComponent<Image>();
        icon.sprite = ResourcesLoader::GetGameIconSprite(id);
        icon.preserveAspect = true;
        // The strip is decoration: it takes no presses, unlike the large picture.
        icon.raycastTarget = false;
        // Pushed in id order, so index 0 is game 1. FillPage relies on this to find the icon to
        // enlarge.
        m_stripIcons.push_back(icon.RefAs<Image>());
    }

    m_progressBack =
        AddRect("AdProgress", page, Anchored({0.5f, 0.0f}, {0.0f, kBarBottom}, kBarSize));
    auto& back = m_progressBack->AddComponent<Image>();
    back.color = art::kPanelColor;
    back.cornerRadius = kBarSize.y / 2.0f;
    back.raycastTarget = false;
    auto& fill =
        AddRect("img_adProgress", &m_progressBack->transform(), Stretched())->AddComponent<Image>();
    fill.color = art::kGold;
    fill.cornerRadius = kBarSize.y / 2.0f;
    fill.raycastTarget = false;
    m_progress = fill.RefAs<Image>();
    m_countdown = AddLabel("txt_adCountdown", page,
                           Anchored({0.5f, 0.0f}, {0.0f, kBarBottom + 50.0f}, {900.0f, 110.0f}),
                           50.0f, art::kText, true);
    // Overrides the half size of 25 that AddLabel has set, so the countdown stays larger when its
    // text has to shrink.
    m_countdown.Get()->minFontSize = 40.0f;

    Button& close =
        AddButton("btn_adClose", page, Anchored({1.0f, 1.0f}, {-40.0f, -40.0f}, kCloseSize),
                  art::kPanelBorder);
    auto& cross = AddRect("img_adClose", &close.transform(), Stretched({24.0f, 24.0f}))
                      ->AddComponent<Image>();
    cross.sprite = art::IconSprite(art::Icon::Close);
    cross.preserveAspect = true;
    // The cross lies on top of the button, so it must let the press through to it.
    cross.raycastTarget = false;
    m_closeBtn = close.gameObject().SelfRef();
    Bind(close, self, [](HouseAdScreen& s) { s.OnCloseBtnDown(); });
    m_adPage->SetActive(false);

    m_consentPage = AddRect("AdConsentPage", root, Stretched());
    auto& consentShade = m_consentPage->AddComponent<Image>();
    consentShade.color = Color::Rgb(0, 0, 0, 170);
    Ref<GameObject> panel = AddRect("AdConsentPanel", &m_consentPage->transform(),
                                    Anchored({0.5f, 0.5f}, {}, kConsentSize));
    panel->AddComponent<Image>().sprite = art::Panel();
    Transform* p = &panel->transform();
    m_consentTitle =
        AddLabel("txt_adConsentTitle", p, Anchored({0.5f, 1.0f}, {0.0f, -50.0f}, {820.0f, 110.0f}),
                 72.0f, art::kText, true);
    m_consentMessage = AddLabel("txt_adConsentMessage", p,
                                Anchored({0.5f, 1.0f}, {0.0f, -180.0f}, {800.0f, 420.0f}), 46.0f,
                                art::kText, false);
    // Half of a button plus half of the gap: (380 + 40) / 2 = 210. The buttons then cover -400 to
    // -20 and 20 to 400, which fits the panel's width of 920.
    const float offset = (kConsentButtonSize.x + 40.0f) / 2.0f;
    Button& decline =
        AddButton("btn_adConsentDecline", p,
                  Anchored({0.5f, 0.0f}, {-offset, 70.0f}, kConsentButtonSize), art::kPanelBorder);
    Button& accept =
        AddButton("btn_adConsentAccept", p,
                  Anchored({0.5f, 0.0f}, {offset, 70.0f}, kConsentButtonSize), art::kPositive);
    m_consentDecline = AddLabel("txt_adConsentDecline", &decline.transform(),
                                Stretched({20.0f, 10.0f}), 42.0f, art::kText, true);
    m_consentAccept = AddLabel("txt_adConsentAccept", &accept.transform(),
                               Stretched({20.0f, 10.0f}), 42.0f, art::kText, true);
    Bind(decline, self, [](HouseAdScreen& s) { s.OnConsentAnswer(false); });
    Bind(accept, self, [](HouseAdScreen& s) { s.OnConsentAnswer(true); });
    m_consentPage->SetActive(false);
}

// Returns false without changing anything while an advert or the consent form is up. Otherwise all
// state of the previous show is reset before the page is filled, because FillPage reads the kind,
// the game id and the time left.
bool HouseAdScreen::Present(AdKind kind, bool muted)
{
    if (m_showing || IsShowingConsent())
        return false;
    m_kind = kind;
    m_showing = true;
    m_rewardPaid = false;
    m_shownFor = 0.0f;
    m_rewardLeft = kind == AdKind::Rewarded ? AdSettings::Current().rewardSeconds : 0.0f;
    m_gameId = NextGameId();
    FillPage();
    // Our pages make no sound of their own; the flag only tells what a network's would do.
    Log::Info("Adverts: {} for game {} on screen{}",
              kind == AdKind::Rewarded ? "rewarded" : "interstitial", m_gameId,
              muted ? " (muted)" : "");
    SetActive(m_adPage, true);
    return true;
}

void HouseAdScreen::FillPage()
{
    const std::string name = LowerName(m_gameId);
    if (Image* picture = m_picture.Get())
        picture->sprite = ResourcesLoader::GetGameIconSprite(m_gameId);
    SetText(m_badge, Localization::Get("ad_badge"));
    SetText(m_gameName, Localization::Get(name + "_name"));
    SetText(m_gameLine, Localization::Get(name + "_short_desc"));
    SetText(m_callToAction, Localization::Get("ad_house_callToAction"));
    SetText(m_stripTitle, Localization::Get("ad_house_moreGames"));
    for (size_t i = 0; i < m_stripIcons.size(); ++i)
    {
        Image* icon = m_stripIcons[i].Get();
        if (!icon)
            continue;
        // Icons are indexed from 0 and games from 1, hence the + 1.
        const bool shown = static_cast<int>(i) + 1 == m_gameId;
        const float size = shown ? kStripShownSize : kStripIconSize;
        // Size and colour are set for every icon on every show, which also returns the previously
        // enlarged one to normal.
        if (UIRect* rect = icon->gameObject().GetComponent<UIRect>())
            rect->size = {size, size};
        icon->color = shown ? Color::White() : Color::White().WithAlpha(0.55f);
    }
    const bool rewarded = m_kind == AdKind::Rewarded;
    SetActive(m_progressBack, rewarded);
    if (GameObject* countdown = m_countdown ? &m_countdown.Get()->gameObject() : nullptr)
        countdown->SetActive(rewarded);
    // Update switched the button on during the last show, so it has to be hidden again for the new
    // close delay.
    SetActive(m_closeBtn, false);
    RefreshCountdown();
}

void HouseAdScreen::RefreshCountdown()
{
    if (m_kind != AdKind::Rewarded)
        return;
    const float total = AdSettings::Current().rewardSeconds;
    if (Image* progress = m_progress.Get())
        progress->fillAmount =
            total > 0.0f ? std::clamp(1.0f - m_rewardLeft / total, 0.0f, 1.0f) : 1.0f;
    if (m_rewardPaid)
        SetText(m_countdown, Localization::Get("ad_rewardEarned"));
    else
        SetText(m_countdown, Localization::GetWithFormat(
                                 "ad_rewardIn", static_cast<int>(std::ceil(m_rewardLeft))));
}

bool HouseAdScreen::PresentConsent(std::function<void(bool consented)> onAnswer)
{
    if (m_showing || IsShowingConsent())
        return false;
    // Kept until a button is pressed. The caller hears nothing if this method returned false.
    m_onConsent = std::move(onAnswer);
    SetText(m_consentTitle, Localization::Get("ad_consent_title"));
    SetText(m_consentMessage, Localization::Get("ad_consent_message"));
    SetText(m_consentAccept, Localization::Get("ad_consent_accept"));
    SetText(m_consentDecline, Localization::Get("ad_consent_decline"));
    SetActive(m_consentPage, true);
    return true;
}

bool HouseAdScreen::IsShowingConsent() const
{
    const GameObject* page = m_consentPage.Get();
    // The page's own active flag is the state; no separate variable has to be kept in step with
    // it.
    return page && page->ActiveSelf();
}

// Lets other code leave the back key alone. The frame test covers the moment just after a close by
// that key: m_showing is already false, yet the same press is still visible to whatever runs later
// in that frame.
bool HouseAdScreen::HoldsBackKey()
{
    const HouseAdScreen* screen = Current();
    return screen && (screen->m_showing || screen->IsShowingConsent() ||
                      screen->m_backKeyFrame == Time::FrameCount());
}

void HouseAdScreen::Update()
{
    if (!m_showing)
        return;
    // Unscaled time, so an advert runs on while the game is paused.
    const float delta = Time::UnscaledDeltaTime();
    m_shownFor += delta;
    const bool closable = m_shownFor >= AdSettings::Current().closeDelaySeconds;
    if (closable)
        SetActive(m_closeBtn, true);
    // As on a phone, the back key closes an advert once it may be closed, and not before.
    if (closable && Input::IsBackPressed())
    {
        // Noted before the close, because OnCloseBtnDown clears m_showing and its report can run
        // other code that asks HoldsBackKey.
        m_backKeyFrame = Time::FrameCount();
        OnCloseBtnDown();
        return;
    }
    // Interstitials have no clock, and a paid reward needs no more counting. The close delay and
    // the reward time are independent: with 3 and 10 seconds an advert can be closed at 4, and
    // then no reward is reported.
    if (m_kind != AdKind::Rewarded || m_rewardPaid)
        return;
    m_rewardLeft = std::max(0.0f, m_rewardLeft - delta);
    if (m_rewardLeft <= 0.0f)
    {
        // Set before the report, so the reward is reported once for each show, and the refresh
        // below already shows the earned text.
        m_rewardPaid = true;
        AdProvider::ReportRewardEarned();
    }
    RefreshCountdown();
}

void HouseAdScreen::OnCloseBtnDown()
{
    // The back key and the button both end here; a second call for the same show is ignored, so
    // the close is reported once.
    if (!m_showing)
        return;
    // The state is settled and the page hidden before the report, so that code reacting to it
    // finds the screen free for a new page.
    m_showing = false;
    SetActive(m_adPage, false);
    AdProvider::ReportClosed(m_kind);
}

void HouseAdScreen::OnPictureDown()
{
    // A press on the picture is only reported; the page stays up and its clocks run on.
    if (m_showing)
        AdProvider::ReportClicked(m_kind);
}

void HouseAdScreen::OnConsentAnswer(bool consented)
{
    // A second press, once the form is hidden, must not answer again.
    if (!IsShowingConsent())
        return;
    SetActive(m_consentPage, false);
    // The exchange empties the member before the call, so the answer is given once and the
    // callback may open a new form without its handler being overwritten.
    if (auto onAnswer = std::exchange(m_onConsent, nullptr))
        onAnswer(consented);
}

} // namespace bv
