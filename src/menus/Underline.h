#pragma once
// Underlines the text on its object, as links are: a child image "Underline" in the text's
// colour, under the first line from its first character to the end of the text, one tenth of
// a line tall. It shows once the text has been drawn (so never headless).
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class Image;
class Text;
class UIRect;

class Underline : public Behaviour<Underline>
{
public:
    void Awake() override;
    void LateUpdate() override;

    [[nodiscard]] Image* Line() const { return m_line.Get(); }

private:
    Ref<Text> m_text;
    Ref<Image> m_line;
};

} // namespace bv
