// Pick machine services that do nothing, over a draw target of a given size
// in pixels: for driving the pick machine and the editing routines without a
// window.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "app/views/pick_machine.h"

namespace viewstest {

class QuietPickServices : public views::PickServices {
public:
    explicit QuietPickServices(float width = 0, float height = 0) : width_(width), height_(height) {}
    void Call(std::string_view, std::initializer_list<int>) override {}
    void PickNode() override {}
    std::int16_t PickElement() override { return 0; }
    void PopupMenu(float, float) override {}
    void RubberBox(float, float, float, float) override {}
    void RubberLine(float, float, float, float) override {}
    void ClearRubber() override {}
    float ScaleWidth() override { return width_; }
    float ScaleHeight() override { return height_; }

private:
    float width_, height_;
};

}  // namespace viewstest
