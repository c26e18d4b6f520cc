#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace bl {
class Button;
class Image;
class InputField;
class Text;
}  // namespace bl

namespace busline {

// The first-run profile screen: gender, a picture of that gender's set, name and age, and a
// summary. Once a profile is stored the screen is skipped on to the daily reward.
class ProfileManager : public bl::Component {
public:
    static constexpr const char* NameKey = "PlayerName";
    static constexpr const char* AgeKey = "PlayerAge";
    static constexpr const char* PictureKey = "SelectedPicture";
    static constexpr const char* SceneToLoad = "DAilyReward";

    bl::ObjectHandle genderSelectionPanel;
    bl::ObjectHandle malePanel;
    bl::ObjectHandle femalePanel;
    bl::ObjectHandle inputPanel;
    bl::ObjectHandle finalPanel;
    bl::Handle<bl::Button> maleButton;
    bl::Handle<bl::Button> femaleButton;
    bl::Handle<bl::Button> saveGenderButton;
    bl::Handle<bl::Button> saveInputButton;
    std::vector<bl::Handle<bl::Image>> maleTicks;
    std::vector<bl::Handle<bl::Image>> femaleTicks;
    std::vector<bl::Handle<bl::Button>> malePictureButtons;
    std::vector<bl::Handle<bl::Button>> femalePictureButtons;
    bl::Handle<bl::InputField> nameInputField;
    bl::Handle<bl::InputField> ageInputField;
    bl::Handle<bl::Image> finalSelectedPicture;
    bl::Handle<bl::Text> finalNameText;
    bl::Handle<bl::Text> finalAgeText;

    // Asks the ad facade for the top banner.
    void onCreate() override;
    // Skips on when a profile is stored; otherwise opens the gender step and wires the buttons.
    void onFirstFrame() override;

    void OkButton();
    void SaveProfileData();

    // Without control or reordering characters and without white space at either end (the
    // no-break and ideographic spaces too).
    static std::string trimmed(std::string_view text);
    // A 32-bit signed decimal integer: an optional sign and digits, nothing else.
    static std::optional<int> parseAge(std::string_view text);

    static void describe(bl::Table<ProfileManager>& t);

private:
    void ShowPanel(const bl::ObjectHandle& panel);
    void OpenGenderPanel(const std::string& gender);
    void SetupPictureButtons(const std::vector<bl::Handle<bl::Button>>& buttons,
                             const std::vector<bl::Handle<bl::Image>>& ticks,
                             const std::string& gender);
    void ClearTicks(const std::vector<bl::Handle<bl::Image>>& ticks);
    void SelectPicture(const std::string& gender, int index,
                       const std::vector<bl::Handle<bl::Image>>& ticks,
                       const std::vector<bl::Handle<bl::Button>>& buttons);
    void ValidateInputFields(const std::string& value);
    void GoToNextScene();
    void TopAd();
    bool inputValid() const;

    std::string selectedGender;
    std::string selectedPicture;
    bl::Color selectedPictureColor;  // the picture's tint, shown with it in the summary
    int selectedPictureIndex = -1;
};

}  // namespace busline
