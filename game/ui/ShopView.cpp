#include "game/ui/ShopView.h"

#include "game/ui/UIManager.h"

namespace GameFlow
{

void ShopView::OnEnable()
{
    MenuButton::Listen<&ShopView::OnBackButtonClicked>(m_Button, this, true);
}

void ShopView::OnDisable()
{
    MenuButton::Listen<&ShopView::OnBackButtonClicked>(m_Button, this, false);
}

void ShopView::OnBackButtonClicked()
{
    UIManager::Instance(GetWorld()).GoBack();
}

} // namespace GameFlow
