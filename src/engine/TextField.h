#pragma once

#include <string>

#include "ArtData.h"
#include "DisplayObject.h"

namespace eng {

// Static or editable text in UTF-8. The box is (0,0)-(width,height) in local units.
class TextField : public DisplayObject {
public:
    TextField() = default;
    explicit TextField(const TextData& data);

    const std::string& getText() const { return text_; }
    void setText(const std::string& t);
    const TextStyle& style() const { return style_; }
    TextStyle& mutableStyle() { bumpContent(); return style_; }
    bool isEditable() const { return editable_; }
    void setEditable(bool e) { editable_ = e; }
    int maxChars() const { return maxChars_; }

    // Text input for the focused editable field; raises Change.
    void insertText(const std::string& utf8);
    void backspace();

    Rect localBounds() const override { return {0, 0, style_.width, style_.height}; }
    const char* typeName() const override { return "TextField"; }

private:
    TextStyle style_;
    std::string text_;
    bool editable_ = false;
    int maxChars_ = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace eng
