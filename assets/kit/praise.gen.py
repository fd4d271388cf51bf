"""The praise lines: a cheerful synthesised voice, pitched up, after a short
chime. "Excellent.mp3" and "excellent.mp3" are both asked for (scenes differ in
case); they are the same line."""

from pnassets.gen import Generator

gen = Generator()

# name: (words, espeak speed, two chime notes)
LINES = {
    "awesome1.mp3": ("Awesome!", 140, ("E6", "A6")),
    "Excellent.mp3": ("Excellent!", 145, ("G6", "C7")),
    "excellent.mp3": ("Excellent!", 145, ("G6", "C7")),
    "fantastic.mp3": ("Fantastic!", 145, ("D6", "G6")),
    "good_job_01.mp3": ("Good job!", 135, ("C6", "G6")),
    "nice.mp3": ("Nice!", 125, ("E6", "B6")),
    "perfect-04.mp3": ("Perfect!", 140, ("F6", "A6")),
    "Superb.mp3": ("Superb!", 135, ("A6", "E7")),
    "well_done_01.mp3": ("Well done!", 135, ("C6", "E6")),
    "woow_01.mp3": ("Wow!", 95, ("G6", "D7")),
}

# The same lines in the other languages the game speaks, each set in the asset folder of its
# language (de/awesome1.mp3, ...), which the game tries before the flat English set when the
# desktop's language is that one. Same file names, same chimes and speeds; the words in the
# order of LINES, and the espeak-ng voice.
LANGUAGES = {
    "de": ("de", ["Super!", "Ausgezeichnet!", "Ausgezeichnet!", "Fantastisch!", "Gut gemacht!", "Schön!",
                  "Perfekt!", "Spitze!", "Prima gemacht!", "Wow!"]),
    "fr": ("fr-fr", ["Génial !", "Excellent !", "Excellent !", "Fantastique !", "Bon travail !", "Joli !",
                     "Parfait !", "Superbe !", "Bravo !", "Waouh !"]),
    "es": ("es", ["¡Genial!", "¡Excelente!", "¡Excelente!", "¡Fantástico!", "¡Buen trabajo!", "¡Muy bien!",
                  "¡Perfecto!", "¡Estupendo!", "¡Bien hecho!", "¡Guau!"]),
    "it": ("it", ["Grande!", "Eccellente!", "Eccellente!", "Fantastico!", "Bel lavoro!", "Bello!", "Perfetto!",
                  "Stupendo!", "Ben fatto!", "Wow!"]),
    "pt": ("pt", ["Incrível!", "Excelente!", "Excelente!", "Fantástico!", "Bom trabalho!", "Boa!", "Perfeito!",
                  "Espetacular!", "Muito bem!", "Uau!"]),
    "nl": ("nl", ["Geweldig!", "Uitstekend!", "Uitstekend!", "Fantastisch!", "Goed gedaan!", "Mooi!",
                  "Perfect!", "Super!", "Knap gedaan!", "Wauw!"]),
    "pl": ("pl", ["Super!", "Doskonale!", "Doskonale!", "Fantastycznie!", "Dobra robota!", "Ładnie!",
                  "Idealnie!", "Wspaniale!", "Brawo!", "Łał!"]),
    "tr": ("tr", ["Harika!", "Mükemmel!", "Mükemmel!", "Fantastik!", "Aferin!", "Güzel!", "Kusursuz!",
                  "Süper!", "Çok iyi!", "Vay!"]),
    "zh": ("cmn", ["太棒了！", "优秀！", "优秀！", "真了不起！", "做得好！", "很好！", "完美！", "棒极了！",
                   "干得漂亮！", "哇！"]),
}

RECIPE = """
level -16
layer | synth 0.35 pluck {a} | fade 0 0.35 0.3
layer at 0.07 | synth 0.45 pluck {b} | fade 0 0.45 0.4
layer at 0.07 gain -12 | synth 0.45 sine {b} | fade q 0.003 0.45 0.4
layer at 0.16 gain 3 | speak "{words}" voice={voice}+f4 pitch=88 speed={speed} | pitch 380 | highpass 180
post reverb 18 50 40
"""

for name, (words, speed, (a, b)) in LINES.items():
    gen.sound(name, RECIPE.format(words=words, voice="en-us", speed=speed, a=a, b=b))

for lang, (voice, said) in LANGUAGES.items():
    assert len(said) == len(LINES), lang
    for (name, (_, speed, (a, b))), words in zip(LINES.items(), said):
        gen.sound(lang + "/" + name, RECIPE.format(words=words, voice=voice, speed=speed, a=a, b=b))

gen.run()
