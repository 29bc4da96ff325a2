#pragma once

#include "game/shell/Screen.h"

namespace game {

// The main menu. Its content arrives with the menu itself; the back key does
// nothing here.
class Menu : public Screen {
public:
    explicit Menu(const nlohmann::json& params = nullptr) : Screen(params) {}
    std::string className() const override { return "Menu"; }
    void onBackButton() override {}
    // Rebuilds what the menu shows in the current language.
    virtual void updateLanguague() {}
};

}  // namespace game
