"""The three scenery moods and the colours shared by every texture."""

OUTLINE = "#3b2414"        # the warm dark outline of every cartoon shape
INK = "#2a1a10"

SETS = {
    1: dict(  # day forest: warm brown bark, fresh green moss, a clear blue sky
        name="day forest",
        bark="#9a6338", bark_light="#c48a55", bark_dark="#5f3a1e", groove="#4b2b14",
        rim=None, rim_alpha=0.0,
        moss="#6cb33f", moss_light="#a6dc5c", leaf="#4fae3c", leaf_light="#8fd656", leaf_dark="#2f7d2a",
        wood="#f0c98a", wood_ring="#c9955a",
        sky=["#3f95e8", "#6db6f2", "#a9dcfb", "#d4f1ff"],
        hills_far="#9fd58a", hills_mid="#74c05a", hills_near="#55a844", tree="#3e9140", tree_light="#6cc25a",
        trunk_small="#7a4a2a", cloud="#ffffff", cloud_shade="#d7ecfb",
        tape="#ffd447", tape_tick="#5a3a10",
        stump_leaf="#58b444",
    ),
    2: dict(  # dusk: reddish bark lit orange from the left, autumn leaves, a pink-orange sky
        name="dusk",
        bark="#7e4636", bark_light="#b8694a", bark_dark="#45223a", groove="#371a2a",
        rim="#ffb066", rim_alpha=0.75,
        moss="#b7782e", moss_light="#f0a640", leaf="#e2762c", leaf_light="#ffb04a", leaf_dark="#a84a22",
        wood="#f2b98a", wood_ring="#c57a58",
        sky=["#2b1f5c", "#7a3a7a", "#d8617a", "#ffa06a", "#ffc27a"],
        hills_far="#b0628a", hills_mid="#7d3f73", hills_near="#56305e", tree="#3e2350", tree_light="#6a3a6a",
        trunk_small="#3a1f3a", cloud="#ffc0a0", cloud_shade="#e48a8a",
        tape="#ffc947", tape_tick="#5a2a10",
        stump_leaf="#e8832e",
    ),
    3: dict(  # night: blue-grey bark lit by the moon, glowing mushrooms, stars
        name="night",
        bark="#3c4670", bark_light="#6272a2", bark_dark="#1f2544", groove="#151a33",
        rim="#cfe0ff", rim_alpha=0.6,
        moss="#2f7a72", moss_light="#4fb5a5", leaf="#2f8a7a", leaf_light="#5cc6b0", leaf_dark="#1d5550",
        wood="#b9c4e6", wood_ring="#7f8cb8",
        sky=["#060a22", "#0f1a46", "#1d2d66", "#2c4283"],
        hills_far="#24386e", hills_mid="#1a2a58", hills_near="#121f45", tree="#0d1736", tree_light="#24386a",
        trunk_small="#0e1530", cloud="#3a4c88", cloud_shade="#2a3a70",
        tape="#e9c84c", tape_tick="#3a2a10",
        stump_leaf="#39a08c",
    ),
}

# The base ground is one texture for every mood: a shaded foreground that reads by day and by night.
BASE = dict(grass="#427a3a", grass_light="#5f9a4a", grass_dark="#25472a", soil="#5b3e2b", soil_dark="#3a2619",
            stone="#8c8a86", stone_light="#b7b4ad")
