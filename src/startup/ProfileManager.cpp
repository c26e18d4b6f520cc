/*
 * Walks the player through one panel at a time: gender, the pictures for that gender, name and
 * age, then a summary. Listeners wired in onFirstFrame drive each step, and a step's save button
 * stays disabled until its choice is complete. SelectPicture keeps the pick in members, and
 * nothing reaches the key store until SaveProfileData writes name, age and picture index together.
 * With all three keys stored, onFirstFrame goes straight to the next scene and wires nothing.
 */
#include "startup/ProfileManager.h"

#include <charconv>

#include "platform/core/Activation.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/KeyStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/TypedText.h"
#include "services/AdsManager.h"

namespace busline {

namespace {

void setInteractable(const bl::Handle<bl::Button>& button, bool on) {
    if (bl::Button* b = button.get()) b->interactable = on;
}

// A field that is unset or gone reads as empty text, which then fails validation like a blank
// entry.
std::string fieldText(const bl::Handle<bl::InputField>& field) {
    const bl::InputField* f = field.get();
    return f ? f->text : std::string();
}

}  // namespace

// A field's text may also have been written past its typing rules (by the scene or the
// console), so the same cleaning applies here.
std::string ProfileManager::trimmed(std::string_view text) {
    return bl::TypedText::trimmed(bl::TypedText::cleaned(text));
}

// std::from_chars accepts a minus but no plus, so one plus is stripped first. A digit must follow
// it, or "+-5" would pass as -5. The whole text must also be consumed: "+12" gives 12, "12a" stops
// at the a and gives nothing, and "3000000000" overflows the int and gives nothing too.
std::optional<int> ProfileManager::parseAge(std::string_view text) {
    std::string_view rest = text;
    const bool plus = !rest.empty() && rest.front() == '+';
    if (plus) rest.remove_prefix(1);
    if (rest.empty() || (plus && (rest.front() < '0' || rest.front() > '9'))) return std::nullopt;
    int value = 0;
    auto [at, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || at != rest.data() + rest.size()) return std::nullopt;
    return value;
}

void ProfileManager::onCreate() { TopAd(); }

void ProfileManager::TopAd() { AdsManager::ask(&AdsManager::ShowAdaptiveBannerTop); }

void ProfileManager::onFirstFrame() {
    const bl::KeyStore& store = engine().store();
    // A profile counts as stored only when all three keys are present; if one is missing, the
    // player goes through the whole screen again.
    if (store.has(NameKey) && store.has(AgeKey) && store.has(PictureKey)) {
        GoToNextScene();
        return;
    }
    ShowPanel(genderSelectionPanel);
    // The listeners capture a handle and not this, so a click that arrives after the component is
    // gone finds the handle empty and does nothing.
    auto self = handle<ProfileManager>();
    if (bl::Button* b = maleButton.get())
        b->addListener([self] {
            if (ProfileManager* me = self.get()) me->OpenGenderPanel("Male");
        });
    if (bl::Button* b = femaleButton.get())
        b->addListener([self] {
            if (ProfileManager* me = self.get()) me->OpenGenderPanel("Female");
        });
    if (bl::Button* b = saveGenderButton.get())
        b->addListener([self] {
            if (ProfileManager* me = self.get()) me->ShowPanel(me->inputPanel);
        });
    if (bl::Button* b = saveInputButton.get())
        b->addListener([self] {
            if (ProfileManager* me = self.get()) me->SaveProfileData();
        });
    // Both start disabled: SelectPicture enables the first, and ValidateInputFields enables the
    // second once name and age both pass.
    setInteractable(saveGenderButton, false);
    setInteractable(saveInputButton, false);
    for (const auto& field : {nameInputField, ageInputField}) {
        if (bl::InputField* f = field.get())
            f->addListener([self](const std::string& value) {
                if (ProfileManager* me = self.get()) me->ValidateInputFields(value);
            });
    }
    SetupPictureButtons(malePictureButtons, maleTicks, "Male");
    SetupPictureButtons(femalePictureButtons, femaleTicks, "Female");
}

// Shows one panel and hides the others in the same pass. The test for a live object matters when a
// panel is unset: without it, two empty handles would compare equal and count as a match.
void ProfileManager::ShowPanel(const bl::ObjectHandle& panel) {
    for (const bl::ObjectHandle* p :
         {&genderSelectionPanel, &malePanel, &femalePanel, &inputPanel, &finalPanel}) {
        bl::setActive(*p, p->get() && p->get() == panel.get());
    }
}

// Any text other than "Male" opens the female panel. The save button is disabled again so that a
// picture has to be picked after the gender.
void ProfileManager::OpenGenderPanel(const std::string& gender) {
    selectedGender = gender;
    setInteractable(saveGenderButton, false);
    ShowPanel(gender == "Male" ? malePanel : femalePanel);
}

void ProfileManager::SetupPictureButtons(const std::vector<bl::Handle<bl::Button>>& buttons,
                                         const std::vector<bl::Handle<bl::Image>>& ticks,
                                         const std::string& gender) {
    const bool male = gender == "Male";
    auto self = handle<ProfileManager>();
    for (size_t i = 0; i < buttons.size(); ++i) {
        bl::Button* b = buttons[i].get();
        // An empty slot is skipped but still uses up its index, so the buttons after it keep
        // lining up with their ticks.
        if (!b) continue;
        const int index = static_cast<int>(i);
        // gender is captured by value because the reference is to a temporary string built from a
        // literal in onFirstFrame. The tick and button lists are looked up through the component
        // at click time, so no reference to them is held.
        b->addListener([self, male, gender, index] {
            ProfileManager* me = self.get();
            if (!me) return;
            me->SelectPicture(gender, index, male ? me->maleTicks : me->femaleTicks,
                              male ? me->malePictureButtons : me->femalePictureButtons);
        });
    }
    ClearTicks(ticks);
}

void ProfileManager::ClearTicks(const std::vector<bl::Handle<bl::Image>>& ticks) {
    for (const auto& tick : ticks) {
        if (bl::Image* t = tick.get()) t->setEnabled(false);
    }
}

void ProfileManager::SelectPicture(const std::string& gender, int index,
                                   const std::vector<bl::Handle<bl::Image>>& ticks,
                                   const std::vector<bl::Handle<bl::Button>>& buttons) {
    ClearTicks(ticks);
    // There may be fewer ticks than buttons; a picture without a tick is still selected.
    if (index < static_cast<int>(ticks.size())) {
        if (bl::Image* t = ticks[index].get()) t->setEnabled(true);
    }
    // Cleared first, so a button without an image leaves an empty sprite and a default colour, not
    // those of the previous pick.
    selectedPicture.clear();
    selectedPictureColor = {};
    if (index < static_cast<int>(buttons.size())) {
        if (bl::Button* b = buttons[index].get()) {
            if (bl::Image* picture = b->object().get<bl::Image>()) {
                selectedPicture = picture->sprite;
                selectedPictureColor = picture->color;
            }
        }
    }
    // One number covers both sets, with the female pictures following the male ones. With 4 male
    // buttons, male index 1 is stored as 1 and female index 1 as 5, so changing the number of male
    // buttons shifts the meaning of female indices already saved.
    selectedPictureIndex =
        gender == "Male" ? index : index + static_cast<int>(malePictureButtons.size());
    setInteractable(saveGenderButton, true);
}

bool ProfileManager::inputValid() const {
    return !trimmed(fieldText(nameInputField)).empty() &&
           parseAge(trimmed(fieldText(ageInputField))).has_value();
}

// The changed text is ignored: both fields share this listener, and the button depends on the two
// together, so both are read again.
void ProfileManager::ValidateInputFields(const std::string&) {
    setInteractable(saveInputButton, inputValid());
}

void ProfileManager::SaveProfileData() {
    const std::string name = trimmed(fieldText(nameInputField));
    const std::string age = trimmed(fieldText(ageInputField));
    // Checked again because this method is also registered as an operation, which can run whatever
    // the state of the save button. The age is parsed only as a test; the trimmed text itself is
    // stored, so "+7" keeps its plus.
    if (name.empty() || !parseAge(age)) {
        log().warning("Invalid Name or Age!");
        return;
    }
    bl::KeyStore& store = engine().store();
    store.writeText(NameKey, name);
    store.writeText(AgeKey, age);
    store.writeInt(PictureKey, selectedPictureIndex);
    if (bl::Image* picture = finalSelectedPicture.get()) {
        picture->sprite = selectedPicture;
        picture->color = selectedPictureColor;
    }
    if (bl::Text* t = finalNameText.get()) t->text = "Name: " + name;
    if (bl::Text* t = finalAgeText.get()) t->text = "Age: " + age;
    AdsManager::ask(&AdsManager::ShowInterstitial);
    ShowPanel(finalPanel);
}

void ProfileManager::OkButton() { GoToNextScene(); }

// Without a scene loader this does nothing and the current panel stays.
void ProfileManager::GoToNextScene() {
    if (bl::SceneLoader* loader = engine().system<bl::SceneLoader>()) loader->load(SceneToLoad);
}

// The strings are the names by which members are reached from outside, so they must stay in step
// with whatever uses them. No listener above is wired to OkButton; it is reached through this
// table.
void ProfileManager::describe(bl::Table<ProfileManager>& t) {
    t.field("genderSelectionPanel", &ProfileManager::genderSelectionPanel)
        .field("malePanel", &ProfileManager::malePanel)
        .field("femalePanel", &ProfileManager::femalePanel)
        .field("inputPanel", &ProfileManager::inputPanel)
        .field("finalPanel", &ProfileManager::finalPanel)
        .field("maleButton", &ProfileManager::maleButton)
        .field("femaleButton", &ProfileManager::femaleButton)
        .field("saveGenderButton", &ProfileManager::saveGenderButton)
        .field("saveInputButton", &ProfileManager::saveInputButton)
        .field("maleTicks", &ProfileManager::maleTicks)
        .field("femaleTicks", &ProfileManager::femaleTicks)
        .field("malePictureButtons", &ProfileManager::malePictureButtons)
        .field("femalePictureButtons", &ProfileManager::femalePictureButtons)
        .field("nameInputField", &ProfileManager::nameInputField)
        .field("ageInputField", &ProfileManager::ageInputField)
        .field("finalSelectedPicture", &ProfileManager::finalSelectedPicture)
        .field("finalNameText", &ProfileManager::finalNameText)
        .field("finalAgeText", &ProfileManager::finalAgeText)
        .field("selectedGender", &ProfileManager::selectedGender)
        .field("selectedPictureIndex", &ProfileManager::selectedPictureIndex)
        .operation("OkButton", &ProfileManager::OkButton)
        .operation("SaveProfileData", &ProfileManager::SaveProfileData);
}

}  // namespace busline
