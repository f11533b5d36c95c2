# What a machine-translation service makes of the exported list: every line
# translated, with the blanks it puts into escapes, placeholders and key names.
s/^Open file$/Datei oeffnen/
s/^Close window$/Fenster schliessen/
s/^Save window layout$/Fensterlayout speichern/
s/^Print %s pages\\n$/% s Seiten drucken \\ n/
s/^Press Ctrl+S to save$/Ctrl +S zum Speichern/
s/^Window title$/Fenstertitel/
s/^Quit$/Beenden/
s/^Undo "last" step$/Letzten "Schritt" rückgängig/
