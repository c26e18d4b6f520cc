"""The daily-reward scene "DAilyReward" (build index 2): the calendar's seven days, claim and
close. It holds one claim listener, so a claim pays once."""

from scene_sounds import screen_sounds
from town import comp, obj
from ui import ACCENT, rect

D = "/Daily Reward"
SCREEN = f"{D}#DailyRewardsScreen"
DAYS = 7


def label(name, r, value, size=40, color="#FFFFFF"):
    return obj(name, components=[comp("Text", rect=r, text=value, fontSize=size, color=color)])


def button(name, r, text, operation, color=ACCENT):
    return obj(name, components=[
        comp("Image", rect=r, color=color),
        comp("Button", rect=r, onClick=[{"target": SCREEN, "operation": operation}]),
    ], children=[label("Label", [r[0], r[1] + r[3] / 2 - 25, r[2], 50], text, 38)])


def day(i):
    x = 150 + i * 240
    return obj(f"Day {i + 1}", components=[
        comp("Image", rect=rect(x, 380, 200, 240), color="#24364F"),
    ], children=[label("Text", rect(x, 440, 200, 120), f"Day {i + 1}", 40)])


def scene():
    clicks, sounds, music = screen_sounds(D, claim=True)
    screen = obj("Daily Reward", components=[
        comp("Canvas"),
        *clicks,
        comp("DailyRewardsScreen",
             dayTexts=[f"{D}/Days/Day {i + 1}/Text#Text" for i in range(DAYS)],
             dayBoxes=[f"{D}/Days/Day {i + 1}#Image" for i in range(DAYS)],
             statusText=f"{D}/Status#Text",
             claimButton=f"{D}/Claim#Button"),
    ], children=[
        obj("Background", components=[
            comp("Image", rect=rect(0, 0, 1920, 1080), color="#1B2A41")]),
        label("Title", rect(460, 180, 1000, 100), "Daily Reward", 72, "#FFC857"),
        obj("Days", children=[day(i) for i in range(DAYS)]),
        label("Status", rect(460, 680, 1000, 60), "", 40),
        button("Claim", rect(560, 800, 380, 120), "Claim", "Claim"),
        button("Close", rect(980, 800, 380, 120), "Close", "Close", color="#5A6470"),
        sounds,
    ])
    listener = obj("Rewards Listener", components=[comp("IntegrationDailyRewards")])
    return {"objects": [screen, listener, music]}
