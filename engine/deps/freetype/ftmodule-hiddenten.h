/* The FreeType modules of the builds that compile FreeType themselves (the
 * browser, Android): the game draws only TrueType outlines (Liberation Sans,
 * unhinted) with the anti-aliasing rasteriser, so the other drivers, hinters
 * and renderers stay out of the library. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
