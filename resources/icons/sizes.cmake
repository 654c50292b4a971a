# The sizes the program's icon is drawn in, resources/icons/<size>/bmicalc.png
# beside the scalable resources/images/bmicalc.svg. The window icon carries
# them all and the icon theme gets them all; scripts/make-images.sh renders
# them from the SVG.
set(BMI_ICON_SIZES 16 22 24 32 48 64 128 256)
