#include "ui/home/PopupDetailCharacter.h"

namespace Morrowfen {

// Placeholders until the character detail lands.
void PopupDetailCharacter::LoadUICharacter(CharacterID, int) {}
void PopupDetailCharacter::ReloadDataUI(int) {}
void PopupDetailCharacter::UpgradeCard() {}
void PopupDetailCharacter::ShowTutUpgradeCard() {}
void PopupDetailCharacter::ShowTutClosePopup() {}

}  // namespace Morrowfen
