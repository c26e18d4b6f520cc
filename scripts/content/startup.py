"""The start-up scene: the splash, the title screen, and the long-lived services that settle
consent, start the ads and hand on to the profile screen; and the internet lock's overlay
template, which the scene's spawner makes once."""

from scene_sounds import screen_sounds
from town import comp, obj
from ui import rect

TITLE = "#FFC857"
SOFT = [0.85, 0.88, 0.92]


def label(name, r, value, size, color="#FFFFFF", tag=None):
    return obj(name, tag=tag, components=[
        comp("Text", rect=r, text=value, fontSize=size, color=color)])


def services():
    """The ad facade, the consent step and analytics; the facade and analytics outlive the
    scene. Empty identifiers would fall back to the network's test units."""
    ads = obj("AdsManager", components=[comp(
        "AdsManager",
        showAppOpenAd=True,
        StopShowingAdsOnLowEndDevices=True,
        bannerIds=["busline/banner/main", "busline/banner/second"],
        interstitialIds=[f"busline/interstitial/{k}" for k in range(5)],
        rewardedInterstitialID="busline/rewarded-interstitial",
        rewardedVideoID="busline/rewarded",
        appOpenAdID="busline/app-open",
        ShowTestAds=False)])
    consent = obj("ConsentManager", components=[comp("ConsentManager")])
    analytics = obj("Analytics", components=[comp("AnalyticsScript")])
    lock = obj("InternetLockSpawn", components=[comp("InternetLockSpawn")])
    quality = obj("AutoQualityManager", components=[comp("AutoQualityManager")])
    return [ads, consent, analytics, lock, quality]


def internet_lock_ui():
    """The internet lock's overlay: a panel over the whole screen on a canvas above every other
    one, with the status line, a loading line while a check runs and the retry button."""
    root = "/InternetLockUI"
    retry_rect = rect(760, 660, 400, 110)
    return {"objects": [obj("InternetLockUI", components=[
        comp("Canvas", sortingOrder=9),
        comp("CanvasGroup", alpha=1, blocksRaycasts=True),
        comp("InternetLock",
             _statusText=f"{root}/Panel/Status#Text",
             _retryButton=f"{root}/Panel/Retry#Button",
             _loadingIcon=f"{root}/Panel/Loading",
             _blockerPanel=f"{root}#CanvasGroup"),
    ], children=[
        obj("Panel", components=[
            comp("Image", rect=rect(0, 0, 1920, 1080), color="#0B1220FF")], children=[
            label("Title", rect(460, 300, 1000, 120), "Busline", 96, TITLE),
            label("Status", rect(360, 460, 1200, 140), "Checking connection...", 48),
            label("Loading", rect(460, 640, 1000, 60), "Looking for the network…", 32, SOFT),
            obj("Retry", active=False, components=[
                comp("Image", rect=retry_rect, color="#2E86AB"),
                comp("Button", rect=retry_rect),
            ], children=[label("Label", rect(760, 685, 400, 60), "Retry", 44)]),
        ]),
    ])]}


def scene():
    start = obj("Start", components=[
        comp("Image", rect=rect(760, 560, 400, 120), color="#2E86AB"),
        # Starting skips the wait before the consent step; the step itself still runs.
        comp("Button", rect=rect(760, 560, 400, 120), onClick=[
            {"target": "/Canvas/Status#Text", "operation": "SetText", "argument": "Starting…"},
            {"target": "/Canvas/Loading", "operation": "SetActive", "argument": True},
            {"target": "/ConsentManager#ConsentManager", "operation": "RequestConsent"},
        ]),
    ], children=[label("Label", rect(760, 590, 400, 60), "Start", 48)])
    loading = obj("Loading", active=False, components=[
        comp("Text", rect=rect(460, 900, 1000, 60), text="Loading…", fontSize=36),
    ])
    clicks, sounds, music = screen_sounds("/Canvas")
    canvas = obj("Canvas", active=False, components=[comp("Canvas", sortingOrder=0), *clicks],
                 children=[
        obj("Background", components=[
            comp("Image", rect=rect(0, 0, 1920, 1080), color="#1B2A41")]),
        label("Title", rect(460, 260, 1000, 160), "Busline", 120, TITLE, tag="Title"),
        label("Status", rect(460, 820, 1000, 60), "Press Start to drive", 36, SOFT),
        start,
        loading,
        sounds,
    ])
    splash = obj("Splash", components=[
        comp("Canvas", sortingOrder=1),
        comp("Image", rect=rect(0, 0, 1920, 1080), color="#0B1220"),
        comp("SmoothLoader", splashScreen=True, progressBar="/Splash/Bar#Slider",
             panelToActivate="/Canvas"),
    ], children=[
        label("Name", rect(460, 380, 1000, 160), "Busline", 120, TITLE),
        label("Tagline", rect(460, 560, 1000, 60), "City routes, every stop on time", 36, SOFT),
        obj("Bar", components=[
            comp("Slider", rect=rect(560, 760, 800, 24), value=0, interactable=False)]),
    ])
    return {"objects": [canvas, splash, music] + services()}
