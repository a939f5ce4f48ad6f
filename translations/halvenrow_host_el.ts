<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el_GR">
<context>
    <name>halvenrow::host::CalibrationWindow</name>
    <message>
        <source>Calibrate the interval</source>
        <translation>Βαθμονόμηση του διαστήματος</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Αποδοχή</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Επανάληψη</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Ακύρωση</translation>
    </message>
    <message>
        <source>Press the switch as soon as the circle lights up.</source>
        <translation>Πατήστε τον διακόπτη μόλις ανάψει ο κύκλος.</translation>
    </message>
    <message>
        <source>Target %1 of %2</source>
        <translation>Στόχος %1 από %2</translation>
    </message>
    <message>
        <source>Too early: %1    Missed: %2</source>
        <translation>Πρόωρα πατήματα: %1    Χαμένοι στόχοι: %2</translation>
    </message>
    <message>
        <source>Mean reaction time: %1 ms
Proposed interval: %2 ms (now %3 ms)</source>
        <translation>Μέσος χρόνος αντίδρασης: %1 ms
Προτεινόμενο διάστημα: %2 ms (τώρα %3 ms)</translation>
    </message>
    <message>
        <source>No target was answered.</source>
        <translation>Κανένας στόχος δεν απαντήθηκε.</translation>
    </message>
    <message>
        <source>Press the switch when your choice is lit.</source>
        <translation>Πατήστε τον διακόπτη όταν φωτιστεί η επιλογή σας.</translation>
    </message>
</context>
<context>
    <name>halvenrow::host::HostSession</name>
    <message>
        <source>Switch: Space or Enter, or a click in this window. Directed scanning: the arrow keys move.</source>
        <translation>Διακόπτης: Διάστημα ή Enter, ή ένα κλικ σε αυτό το παράθυρο. Κατευθυνόμενη σάρωση: τα βέλη μετακινούν την επισήμανση.</translation>
    </message>
    <message>
        <source>No speech: %1. Sentences are shown and printed.</source>
        <translation>Χωρίς ομιλία: %1. Οι προτάσεις εμφανίζονται και τυπώνονται.</translation>
    </message>
    <message>
        <source>Settings cannot be stored: %1</source>
        <translation>Οι ρυθμίσεις δεν μπορούν να αποθηκευτούν: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; failed: %2</source>
        <translation>Η εντολή «%1» απέτυχε: %2</translation>
    </message>
</context>
<context>
    <name>halvenrow::host::HostWindow</name>
    <message>
        <source>Resize</source>
        <translation>Αλλαγή μεγέθους</translation>
    </message>
    <message>
        <source>End Tellarium</source>
        <translation>Τερματισμός Tellarium</translation>
    </message>
    <message>
        <source>Show Label</source>
        <translation>Εμφάνιση ετικετών</translation>
    </message>
    <message>
        <source>Not Show Label</source>
        <translation>Απόκρυψη ετικετών</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Εμφάνιση πίνακα</translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation>Απόκρυψη πίνακα</translation>
    </message>
    <message>
        <source>Halvenrow host</source>
        <translation>Halvenrow: εφαρμογή υποδοχής</translation>
    </message>
    <message>
        <source>The sentences of the bar appear here.</source>
        <translation>Οι προτάσεις του πίνακα εμφανίζονται εδώ.</translation>
    </message>
</context>
<context>
    <name>halvenrow::host::ScannerPanel</name>
    <message>
        <source>Black</source>
        <translation>Μαύρο</translation>
    </message>
    <message>
        <source>Dark grey</source>
        <translation>Σκούρο γκρι</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Λευκό</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Κίτρινο</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Πορτοκαλί</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Κόκκινο</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Πράσινο</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Μπλε</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Σαρωτής</translation>
    </message>
    <message>
        <source>Step interval</source>
        <translation>Διάστημα βήματος</translation>
    </message>
    <message>
        <source>Rest colour</source>
        <translation>Χρώμα φόντου</translation>
    </message>
    <message>
        <source>Highlight colour</source>
        <translation>Χρώμα επισήμανσης</translation>
    </message>
    <message>
        <source>First item delay</source>
        <translation>Καθυστέρηση πρώτου στοιχείου</translation>
    </message>
    <message>
        <source>Scan rounds</source>
        <translation>Γύροι σάρωσης</translation>
    </message>
    <message>
        <source>Acceptance time</source>
        <translation>Χρόνος αποδοχής</translation>
    </message>
    <message>
        <source>Post-selection pause</source>
        <translation>Παύση μετά την επιλογή</translation>
    </message>
    <message>
        <source>Dwell time</source>
        <translation>Χρόνος παραμονής</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Ανενεργός</translation>
    </message>
    <message>
        <source>Calibration trials</source>
        <translation>Δοκιμές βαθμονόμησης</translation>
    </message>
    <message>
        <source>Auditory cues</source>
        <translation>Ηχητικές υποδείξεις</translation>
    </message>
    <message>
        <source>Calibrate the interval…</source>
        <translation>Βαθμονόμηση του διαστήματος…</translation>
    </message>
</context>
</TS>
