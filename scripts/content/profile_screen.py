"""The profile screen (build index 1): gender, picture, name and age, and a summary."""

from scene_sounds import screen_sounds
from town import comp, obj
from ui import ACCENT, rect

P = "/Profile"
MANAGER = "/ProfileManager"
BACKGROUND = "#1B2A41"
CARD = "#24364F"
MALE_PICTURES = ["#3E7CB1", "#2F9C95", "#5C6BC0", "#8D6E63"]
FEMALE_PICTURES = ["#C2185B", "#F57C00", "#7B1FA2", "#43A047"]


def label(name, r, value, size=40, color="#FFFFFF"):
    return obj(name, components=[comp("Text", rect=r, text=value, fontSize=size, color=color)])


def button(name, r, text, clicks=None, color=ACCENT):
    return obj(name, components=[
        comp("Image", rect=r, color=color),
        comp("Button", rect=r, onClick=clicks or []),
    ], children=[label("Label", [r[0], r[1] + r[3] / 2 - 25, r[2], 50], text, 36)])


def panel(name, children, active=False):
    return obj(name, active=active, components=[
        comp("Image", rect=rect(260, 180, 1400, 760), color=CARD)], children=children)


def pictures(gender, colors):
    """A row of picture buttons, each with a tick that shows once it is picked."""
    buttons = []
    for i, color in enumerate(colors):
        x = 420 + i * 280
        buttons.append(obj(f"Picture {i + 1}", components=[
            comp("Image", rect=rect(x, 380, 220, 220), color=color,
                 sprite=f"profile/{gender.lower()}-{i + 1}"),
            comp("Button", rect=rect(x, 380, 220, 220)),
        ], children=[obj("Tick", components=[
            comp("Image", rect=rect(x + 150, 390, 60, 60), color="#F2F2F2")])]))
    return buttons


def picture_panel(name, gender, colors):
    return obj(name, active=False, children=[
        label("Title", rect(460, 230, 1000, 80), f"Pick your picture ({gender.lower()})", 52),
        obj("Pictures", children=pictures(gender, colors)),
    ])


def picture_step():
    """Both picture sets share one card and its Next button; the other steps' panels lie on
    top of it, so it shows only while one of the sets is open."""
    return obj("Picture Step", components=[
        comp("Image", rect=rect(260, 180, 1400, 760), color=CARD)], children=[
        picture_panel("Male Pictures", "Male", MALE_PICTURES),
        picture_panel("Female Pictures", "Female", FEMALE_PICTURES),
        button("Next", rect(760, 720, 400, 110), "Next"),
    ])


def field(name, r, placeholder, limit):
    return obj(name, components=[
        comp("Image", rect=r, color="#0E1724"),
        comp("InputField", rect=r, placeholder=placeholder, characterLimit=limit),
    ])


def paths(panel_name, count, leaf):
    return [f"{P}/Picture Step/{panel_name}/Pictures/Picture {i + 1}{leaf}" for i in range(count)]


def scene():
    gender = panel("Gender", [
        label("Title", rect(460, 230, 1000, 80), "Who is driving today?", 56),
        button("Male", rect(520, 460, 400, 160), "Male", color="#3E7CB1"),
        button("Female", rect(1000, 460, 400, 160), "Female", color="#C2185B"),
    ], active=True)
    details = panel("Details", [
        label("Title", rect(460, 230, 1000, 80), "Your name and age", 56),
        label("Name Label", rect(460, 360, 300, 60), "Name", 40),
        field("Name", rect(760, 350, 700, 80), "Type your name", 24),
        label("Age Label", rect(460, 500, 300, 60), "Age", 40),
        field("Age", rect(760, 490, 700, 80), "Type your age", 3),
        button("Save", rect(760, 720, 400, 110), "Save"),
    ])
    summary = panel("Summary", [
        label("Title", rect(460, 230, 1000, 80), "Welcome aboard!", 56),
        obj("Picture", components=[comp("Image", rect=rect(860, 340, 200, 200), color="#FFFFFF")]),
        label("Name", rect(460, 570, 1000, 60), "Name:", 44),
        label("Age", rect(460, 640, 1000, 60), "Age:", 44),
        button("Ok", rect(760, 760, 400, 110), "Continue",
               [{"target": f"{MANAGER}#ProfileManager", "operation": "OkButton"}]),
    ])
    clicks, sounds, music = screen_sounds(P)
    canvas = obj("Profile", components=[comp("Canvas"), *clicks], children=[
        obj("Background", components=[
            comp("Image", rect=rect(0, 0, 1920, 1080), color=BACKGROUND)]),
        picture_step(),
        gender,
        details,
        summary,
        sounds,
    ])
    manager = obj("ProfileManager", components=[comp(
        "ProfileManager",
        genderSelectionPanel=f"{P}/Gender",
        malePanel=f"{P}/Picture Step/Male Pictures",
        femalePanel=f"{P}/Picture Step/Female Pictures",
        inputPanel=f"{P}/Details",
        finalPanel=f"{P}/Summary",
        maleButton=f"{P}/Gender/Male#Button",
        femaleButton=f"{P}/Gender/Female#Button",
        saveGenderButton=f"{P}/Picture Step/Next#Button",
        saveInputButton=f"{P}/Details/Save#Button",
        maleTicks=paths("Male Pictures", len(MALE_PICTURES), "/Tick#Image"),
        femaleTicks=paths("Female Pictures", len(FEMALE_PICTURES), "/Tick#Image"),
        malePictureButtons=paths("Male Pictures", len(MALE_PICTURES), "#Button"),
        femalePictureButtons=paths("Female Pictures", len(FEMALE_PICTURES), "#Button"),
        nameInputField=f"{P}/Details/Name#InputField",
        ageInputField=f"{P}/Details/Age#InputField",
        finalSelectedPicture=f"{P}/Summary/Picture#Image",
        finalNameText=f"{P}/Summary/Name#Text",
        finalAgeText=f"{P}/Summary/Age#Text")])
    return {"objects": [canvas, manager, music]}
