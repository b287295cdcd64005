#pragma once

namespace engine
{
class Scene;
class SceneObject;
} // namespace engine

namespace GameFlow
{
class MainMenu;
} // namespace GameFlow

class Tutorial3D;
class TutorialManagerMainMenu;
class TutorialUI;
struct EconomyAssets;

/// Puts the guides into the game's scenes (call inside a ConstructionScope). The upgrade
/// guide sits on the main menu's upgrade area: a call to buy over the upgrade cards and one
/// "tap" hint above each card, in card order. The joystick hint sits beside the battle
/// screen's stick, in either form. The battle guide goes into the first level's scene: an
/// arrow riding with the player, rings on the player's bomb pile, on the opponent's tile
/// nearest to it and on the brick pile, a "tap" mark, and its words on the battle screen's
/// guide line (BattleGuideWords). Ownership: nothing; the objects belong to their scenes.
class TutorialSetup
{
public:
    /// The upgrade guide on `menu` (its manager on the menu's own object, so it lives as long
    /// as the menu and listens whenever the menu is up).
    static TutorialManagerMainMenu& AddMainMenuTutorial(GameFlow::MainMenu& menu,
                                                        const EconomyAssets& assets);
    /// The joystick hint on the battle screen `hud` (the Hud's object), beside its stick.
    static TutorialUI& AddJoystickHint(engine::SceneObject& hud);
    /// The battle guide in a battle scene being built; null (nothing added) when the scene has
    /// no grid or no player's collectible area, or the bomb's item data cannot be loaded.
    static Tutorial3D* AddBattleGuide(engine::Scene& battle);
};
