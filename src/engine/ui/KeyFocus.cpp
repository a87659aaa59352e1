#include "engine/ui/KeyFocus.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{

constexpr float kRingMargin = 6.0f;    // screen pixels around the focused rect
constexpr float kScrollMargin = 24.0f; // pixels left between a scrolled-in button and the edge
constexpr float kAcrossWeight = 2.0f;  // a step sideways costs this much more than ahead
constexpr float kConeWidth = 2.0f;     // targets count up to this far aside per unit ahead
constexpr float kSameRowShare = 0.5f;  // centres closer than this share of a height: one row

/// One target: a button, a text field, or the world's region.
struct Target
{
    Ref<Button> button;
    bool world = false;
    Ref<InputField> field;
    [[nodiscard]] bool IsSet() const { return world || button.IsValid() || field.IsValid(); }
    [[nodiscard]] bool operator==(const Target& other) const
    {
        return world == other.world &&
               (world || (button.Get() == other.button.Get() && field.Get() == other.field.Get()));
    }
    [[nodiscard]] const Component* Widget() const
    {
        if (const Button* b = button.Get())
            return b;
        return field.Get();
    }
};

struct Candidate
{
    Target target;
    Rect rect;
    ScrollRect* scrolledIn = nullptr; // the view it must be scrolled into first
};

struct FocusState
{
    Target current;
    std::vector<Target> taken; // what dialogs took the focus from, oldest first
    std::optional<Rect> worldRegion;
    std::optional<Rect> worldRing;
    bool ringShown = false;
    bool defaulted = false; // the focus was placed for the player, not moved by them
    bool consumed = false;  // a key of this frame moved the focus
    // What the scene held when the focus last looked (HasSceneChanged).
    size_t seenGraphics = 0;
    size_t seenButtons = 0;
    bool seenWorld = false;
};
FocusState s_focus;

bool IsInside(const GraphicDraw& draw, Vec2 screen)
{
    return draw.rect.Contains(screen) && (!draw.clip || draw.clip->Contains(screen));
}

const GraphicDraw* TopAt(const std::vector<GraphicDraw>& graphics, Vec2 screen)
{
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (it->graphic->raycastTarget && IsInside(*it, screen))
            return &*it;
    return nullptr;
}

Rect Inflate(Rect r, float by)
{
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

Vec2 ClampInto(Vec2 p, const Rect& r)
{
    return {std::clamp(p.x, r.x, r.x + r.width), std::clamp(p.y, r.y, r.y + r.height)};
}

/// A button whose centre its scroll view hides is still the player's to reach, as long as the
/// view itself is not covered and the button lies along the way the view scrolls.
ScrollRect* HiddenInScrollView(const Button& button, Vec2 centre,
                               const std::vector<GraphicDraw>& graphics)
{
    auto* scroll = button.gameObject().GetComponentInParent<ScrollRect>();
    const auto* viewRect = scroll ? scroll->gameObject().GetComponent<UIRect>() : nullptr;
    if (!viewRect || !scroll->IsActiveAndEnabled())
        return nullptr;
    const Rect view = viewRect->ScreenRect();
    if (view.Contains(centre))
        return nullptr;
    const bool alongX = centre.x >= view.x && centre.x <= view.x + view.width;
    const bool alongY = centre.y >= view.y && centre.y <= view.y + view.height;
    if (!((scroll->vertical && alongX) || (scroll->horizontal && alongY)))
        return nullptr;
    const Rect screen{0, 0, static_cast<float>(Screen::Width()),
                      static_cast<float>(Screen::Height())};
    const Vec2 edge = ClampInto(ClampInto(centre, Inflate(view, -1.0f)), screen);
    const GraphicDraw* hit = TopAt(graphics, edge);
    return hit && hit->graphic->transform().IsChildOf(scroll->transform()) ? scroll : nullptr;
}

/// The world's region takes part while the player can see into it: a dialog's backdrop covers
/// it whole, a message or a tip over part of it does not (nor do graphics drawn clear).
bool IsWorldOpen(const Rect& region, const Rect& screen, const std::vector<GraphicDraw>& graphics)
{
    const Vec2 c = region.Center();
    const float dx = region.width / 4;
    const float dy = region.height / 4;
    for (const Vec2 p : {c, Vec2{c.x - dx, c.y - dy}, Vec2{c.x + dx, c.y - dy},
                         Vec2{c.x - dx, c.y + dy}, Vec2{c.x + dx, c.y + dy}})
    {
        if (!screen.Contains(p))
            continue;
        const GraphicDraw* hit = TopAt(graphics, p);
        if (!hit || hit->color.a <= 0.0f)
            return true;
    }
    return false;
}

std::vector<Candidate> Collect()
{
    std::vector<Candidate> found;
    const std::vector<GraphicDraw> graphics = CollectGraphicsForDrawing();
    const Rect screen{0, 0, static_cast<float>(Screen::Width()),
                      static_cast<float>(Screen::Height())};
    for (Button* button : Button::All())
    {
        if (!button->IsActiveAndEnabled() || !button->interactable)
            continue;
        const auto* rectOf = button->gameObject().GetComponent<UIRect>();
        if (!rectOf)
            continue;
        const Rect rect = rectOf->ScreenRect();
        const Vec2 centre = rect.Center();
        if (rect.width <= 0.0f || rect.height <= 0.0f)
            continue;
        const GraphicDraw* hit = screen.Contains(centre) ? TopAt(graphics, centre) : nullptr;
        if (hit && hit->graphic->gameObject().GetComponentInParent<Button>() == button)
            found.push_back({{button->RefAs<Button>(), false}, rect, nullptr});
        else if (ScrollRect* scroll = HiddenInScrollView(*button, centre, graphics))
            found.push_back({{button->RefAs<Button>(), false}, rect, scroll});
    }
    // A field to type in (a name) takes the focus as a button does; Activate starts the typing.
    std::vector<InputField*> fields;
    for (const GraphicDraw& draw : graphics)
        if (auto* field = draw.graphic->gameObject().GetComponentInParent<InputField>();
            field && field->interactable && field->IsActiveAndEnabled() &&
            std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    for (InputField* field : fields)
    {
        const auto* rectOf = field->gameObject().GetComponent<UIRect>();
        const Rect rect = rectOf ? rectOf->ScreenRect() : Rect{};
        const GraphicDraw* hit = rectOf ? TopAt(graphics, rect.Center()) : nullptr;
        if (hit && hit->graphic->gameObject().GetComponentInParent<InputField>() == field)
            found.push_back({{{}, false, field->RefAs<InputField>()}, rect, nullptr});
    }
    if (s_focus.worldRegion && IsWorldOpen(*s_focus.worldRegion, screen, graphics))
        found.push_back({{{}, true}, *s_focus.worldRegion, nullptr});
    // Reading order: rows from the top, then left to right.
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b)
                     {
                         const Vec2 ca = a.rect.Center();
                         const Vec2 cb = b.rect.Center();
                         const float row = kSameRowShare * std::min(a.rect.height, b.rect.height);
                         if (std::fabs(ca.y - cb.y) > row)
                             return ca.y > cb.y;
                         return ca.x < cb.x;
                     });
    return found;
}

int IndexOf(const std::vector<Candidate>& candidates, const Target& target)
{
    for (size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].target == target)
            return static_cast<int>(i);
    return -1;
}

void ScrollIntoView(const Candidate& candidate)
{
    ScrollRect* scroll = candidate.scrolledIn;
    const auto* viewRect = scroll ? scroll->gameObject().GetComponent<UIRect>() : nullptr;
    UIRect* content = scroll ? scroll->content.Get() : nullptr;
    if (!viewRect || !content)
        return;
    const Rect view = viewRect->ScreenRect();
    const Rect& r = candidate.rect;
    Vec2 shift;
    if (scroll->vertical && r.y < view.y)
        shift.y = view.y - r.y + kScrollMargin;
    else if (scroll->vertical && r.y + r.height > view.y + view.height)
        shift.y = (view.y + view.height) - (r.y + r.height) - kScrollMargin;
    if (scroll->horizontal && r.x < view.x)
        shift.x = view.x - r.x + kScrollMargin;
    else if (scroll->horizontal && r.x + r.width > view.x + view.width)
        shift.x = (view.x + view.width) - (r.x + r.width) - kScrollMargin;
    const float scale = std::max(Canvas::ScaleFactor(), 1e-3f);
    scroll->StopMovement();
    content->position = content->position + Vec2{shift.x / scale, shift.y / scale};
}

void MoveTo(const std::vector<Candidate>& candidates, int index)
{
    if (index < 0 || index >= static_cast<int>(candidates.size()))
        return;
    // Tab out of a field being typed in ends the typing, as a press elsewhere does.
    if (InputField* field = s_focus.current.field.Get();
        field && field->IsFocused() &&
        !(candidates[static_cast<size_t>(index)].target == s_focus.current))
        field->DeactivateInputField();
    s_focus.defaulted = false;
    s_focus.current = candidates[static_cast<size_t>(index)].target;
    ScrollIntoView(candidates[static_cast<size_t>(index)]);
}

/// The focus as it stands is kept when it is still reachable; otherwise a dialog took it (or
/// its screen went), and it goes to what it was last taken from, or to the first target.
bool RestoreTaken(const std::vector<Candidate>& candidates)
{
    std::erase_if(s_focus.taken, [](const Target& t) { return !t.IsSet(); });
    for (size_t i = s_focus.taken.size(); i-- > 0;)
    {
        if (IndexOf(candidates, s_focus.taken[i]) < 0)
            continue;
        s_focus.current = s_focus.taken[i];
        s_focus.taken.resize(i);
        s_focus.defaulted = false;
        return true;
    }
    return false;
}

/// The focus as it stands is kept when it is still reachable; otherwise a dialog took it (or
/// its screen went), and it goes to what it was last taken from, or to the first target. A
/// focus placed so, which the player has not moved yet, goes back as soon as it can: the board
/// is lent a frame after its scene is built, and is hidden for a moment now and then.
void KeepReachable(const std::vector<Candidate>& candidates)
{
    const Target worldTarget{{}, true};
    const int world = IndexOf(candidates, worldTarget);
    if (s_focus.defaulted)
    {
        if (RestoreTaken(candidates))
            return;
        if (world >= 0 && !(s_focus.current == worldTarget))
        {
            s_focus.current = worldTarget;
            s_focus.defaulted = false;
            return;
        }
    }
    if (IndexOf(candidates, s_focus.current) >= 0)
        return;
    if (s_focus.current.IsSet() &&
        (s_focus.taken.empty() || !(s_focus.taken.back() == s_focus.current)))
        s_focus.taken.push_back(s_focus.current);
    if (RestoreTaken(candidates))
        return;
    s_focus.current = {};
    if (candidates.empty())
        return;
    // A scene that lends the world wants to be played first; its buttons are a Tab away.
    MoveTo(candidates, world >= 0 ? world : 0);
    s_focus.defaulted = true;
}

int Nearest(const std::vector<Candidate>& candidates, int from, Vec2 direction)
{
    const Vec2 start = candidates[static_cast<size_t>(from)].rect.Center();
    int best = -1;
    float bestScore = 0.0f;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (static_cast<int>(i) == from)
            continue;
        const Vec2 v = candidates[i].rect.Center() - start;
        const float ahead = v.x * direction.x + v.y * direction.y;
        if (ahead <= 1.0f)
            continue;
        const float across = std::fabs(v.x * direction.y - v.y * direction.x);
        if (across > kConeWidth * ahead)
            continue; // that way lies elsewhere: rather no step than a jump across the screen
        const float score = ahead + kAcrossWeight * across;
        if (best < 0 || score < bestScore)
        {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

std::optional<Vec2> DirectionOfKeys()
{
    if (Input::IsKeyDown(Key::Up))
        return Vec2{0.0f, 1.0f};
    if (Input::IsKeyDown(Key::Down))
        return Vec2{0.0f, -1.0f};
    if (Input::IsKeyDown(Key::West))
        return Vec2{-1.0f, 0.0f};
    if (Input::IsKeyDown(Key::East))
        return Vec2{1.0f, 0.0f};
    return std::nullopt;
}

/// Whether what a click could reach may have changed since the last look: a dialog that opens
/// or closes, a screen that comes or goes, shows and hides graphics and buttons, and a board
/// comes with its region. Looking only then keeps the focus nearly free in frames without keys.
bool HasSceneChanged()
{
    const size_t graphics = Graphic::All().size();
    const size_t buttons = Button::All().size();
    const bool world = s_focus.worldRegion.has_value();
    const Component* widget = s_focus.current.Widget();
    const bool lost = !s_focus.current.IsSet() || (widget && !widget->IsActiveAndEnabled());
    const bool changed = lost || graphics != s_focus.seenGraphics ||
                         buttons != s_focus.seenButtons || world != s_focus.seenWorld;
    s_focus.seenGraphics = graphics;
    s_focus.seenButtons = buttons;
    s_focus.seenWorld = world;
    return changed;
}

bool AnyFocusKey()
{
    for (Key key :
         {Key::Up, Key::Down, Key::West, Key::East, Key::Next, Key::Previous, Key::Activate})
        if (Input::IsKeyDown(key))
            return true;
    return false;
}

void ClickShortcuts(const std::vector<Candidate>& candidates)
{
    std::vector<Ref<Button>> pressed;
    for (const Candidate& c : candidates)
        if (const Button* button = c.target.button.Get())
            if (const auto* shortcut = button->gameObject().GetComponent<ButtonShortcut>();
                shortcut && shortcut->IsActiveAndEnabled() && Input::IsKeyDown(shortcut->key))
                pressed.push_back(c.target.button);
    // Clicks may open dialogs or destroy buttons: collected first, clicked after.
    for (const Ref<Button>& ref : pressed)
        if (Button* button = ref.Get())
            button->Click();
}

} // namespace

Button* KeyFocus::Focused()
{
    return s_focus.current.world ? nullptr : s_focus.current.button.Get();
}

InputField* KeyFocus::FocusedField()
{
    return s_focus.current.field.Get();
}

bool KeyFocus::IsWorldFocused()
{
    return s_focus.current.world && s_focus.worldRegion.has_value();
}

bool KeyFocus::IsWorldKeyDown(Key key)
{
    return IsWorldFocused() && !s_focus.consumed && Input::IsKeyDown(key);
}

void KeyFocus::Focus(Button& button)
{
    const std::vector<Candidate> candidates = Collect();
    MoveTo(candidates, IndexOf(candidates, Target{button.RefAs<Button>(), false}));
}

void KeyFocus::SetWorldRegion(std::optional<Rect> screenRect)
{
    s_focus.worldRegion = screenRect;
    if (!screenRect)
        s_focus.worldRing.reset();
}

void KeyFocus::SetWorldRing(std::optional<Rect> screenRect)
{
    s_focus.worldRing = screenRect;
}

std::vector<Button*> KeyFocus::Targets()
{
    std::vector<Button*> targets;
    for (const Candidate& c : Collect())
        if (!c.target.field)
            targets.push_back(c.target.world ? nullptr : c.target.button.Get());
    return targets;
}

std::optional<Rect> KeyFocus::RingRect()
{
    if (!s_focus.ringShown || !Input::IsUsingKeys())
        return std::nullopt;
    if (IsWorldFocused())
        return Inflate(s_focus.worldRing ? *s_focus.worldRing : *s_focus.worldRegion, kRingMargin);
    const Component* widget = s_focus.current.Widget();
    const auto* rect = widget ? widget->gameObject().GetComponent<UIRect>() : nullptr;
    if (!rect || !widget->IsActiveAndEnabled())
        return std::nullopt;
    return Inflate(rect->ScreenRect(), kRingMargin);
}

void KeyFocus::ProcessInput()
{
    s_focus.consumed = false;
    if (!Input::IsUsingKeys())
    {
        s_focus.ringShown = false;
        return;
    }
    if (!EventSystem::IsEnabled())
        return;
    if (!Input::IsAnyKeyDown() && !HasSceneChanged())
        return;
    const std::vector<Candidate> candidates = Collect();
    KeepReachable(candidates);
    ClickShortcuts(candidates);
    if (!AnyFocusKey())
        return;
    if (!s_focus.ringShown)
    {
        // The player came back from the mouse: the first key only shows where the focus is.
        s_focus.ringShown = true;
        s_focus.consumed = true;
        return;
    }
    const int at = IndexOf(candidates, s_focus.current);
    if (at < 0)
        return;
    const int count = static_cast<int>(candidates.size());
    if (Input::IsKeyDown(Key::Next) || Input::IsKeyDown(Key::Previous))
    {
        const int step = Input::IsKeyDown(Key::Next) ? 1 : count - 1;
        MoveTo(candidates, (at + step) % count);
        s_focus.consumed = true;
        return;
    }
    if (IsWorldFocused())
        return; // the arrows and Activate are the board's
    if (const std::optional<Vec2> direction = DirectionOfKeys())
    {
        MoveTo(candidates, Nearest(candidates, at, *direction));
        s_focus.consumed = true;
        return;
    }
    if (!Input::IsKeyDown(Key::Activate))
        return;
    s_focus.consumed = true;
    if (Button* button = Focused())
        button->Click();
    else if (InputField* field = s_focus.current.field.Get())
        field->ActivateInputField();
}

void KeyFocus::Reset()
{
    s_focus = {};
}

} // namespace bv
