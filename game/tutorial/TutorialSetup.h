#pragma once

namespace GameFlow
{
class MainMenu;
} // namespace GameFlow

class TutorialManagerMainMenu;
struct EconomyAssets;

/// Puts the guides into the game's scenes (call inside a ConstructionScope). The upgrade
/// guide sits on the main menu: a call to buy over the upgrade cards and one "tap" hint above
/// each card, in card order. Ownership: nothing; the objects belong to their scenes.
class TutorialSetup
{
public:
    /// The upgrade guide on `menu` (its manager on the menu's own object, so it lives as long
    /// as the menu and listens whenever the menu is up).
    static TutorialManagerMainMenu& AddMainMenuTutorial(GameFlow::MainMenu& menu,
                                                        const EconomyAssets& assets);
};
