import java.awt.AlphaComposite;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.Shape;
import java.awt.geom.AffineTransform;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Line2D;
import java.awt.geom.RoundRectangle2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import javax.imageio.ImageIO;

/**
 * The app's launcher icon, made at build time from the content's art (nothing generated is
 * committed): a level's painted room as the background, and in front of it a magnifying glass
 * that shows a part of the same painting enlarged, the game's own gesture.
 *
 *   java android/icon/LauncherIcon.java PAINTING OUT_RES
 *
 * writes, for each density, OUT_RES/mipmap-DPI/ the layers of the adaptive icon (108 dp,
 * ic_launcher_background.png, ic_launcher_foreground.png and, for the themed icons of Android 13
 * on, ic_launcher_monochrome.png, the glass's outline alone, which the launcher tints; named by
 * res/mipmap-anydpi-v26/ic_launcher*.xml) and the icons of Android 7.1 and older (48 dp,
 * ic_launcher.png in a rounded square and ic_launcher_round.png in a circle). Exit status 1 with
 * one line on standard error when the painting cannot be read.
 */
public final class LauncherIcon {
    private LauncherIcon() {}

    private static final String[] DENSITIES = {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"};
    private static final double[] SCALES = {1, 1.5, 2, 3, 4};
    private static final double LAYER_DP = 108;   // an adaptive layer
    private static final double VISIBLE_DP = 72;  // what the launcher's masks show of it
    private static final double LEGACY_DP = 48;

    // The drawing, in dp of the 108 dp layer; everything stays inside the 66 dp safe circle.
    private static final double LENS_X = 50, LENS_Y = 50, LENS_RADIUS = 21;
    private static final double RIM = 4, HANDLE_WIDTH = 7, HANDLE_END = 71;
    // The part of the painting the lens enlarges: its centre as a fraction of the painting, and
    // how much of the painting's height the lens's width shows.
    private static final double FOCUS_X = 0.685, FOCUS_Y = 0.31, FOCUS_SPAN = 0.22;

    public static void main(String[] args) throws IOException {
        if (args.length != 2) {
            System.err.println("usage: java LauncherIcon.java PAINTING OUT_RES");
            System.exit(2);
        }
        BufferedImage painting;
        try {
            painting = ImageIO.read(new File(args[0]));
        } catch (IOException e) {
            painting = null;
        }
        if (painting == null) {
            System.err.println("launcher icon: cannot read the painting " + args[0]
                    + " (build the content pack first: scripts/build.sh)");
            System.exit(1);
        }
        for (int i = 0; i < DENSITIES.length; ++i) {
            File dir = new File(args[1], "mipmap-" + DENSITIES[i]);
            if (!dir.isDirectory() && !dir.mkdirs()) throw new IOException("cannot make " + dir);
            int layer = (int) Math.round(LAYER_DP * SCALES[i]);
            BufferedImage background = background(painting, layer);
            BufferedImage foreground = foreground(painting, layer);
            write(background, new File(dir, "ic_launcher_background.png"));
            write(foreground, new File(dir, "ic_launcher_foreground.png"));
            write(monochrome(layer), new File(dir, "ic_launcher_monochrome.png"));
            int legacy = (int) Math.round(LEGACY_DP * SCALES[i]);
            double corner = legacy * 0.18;
            write(legacy(background, foreground, legacy,
                    new RoundRectangle2D.Double(0, 0, legacy, legacy, corner, corner)),
                    new File(dir, "ic_launcher.png"));
            write(legacy(background, foreground, legacy, new Ellipse2D.Double(0, 0, legacy, legacy)),
                    new File(dir, "ic_launcher_round.png"));
        }
    }

    /** The painting's middle square, a little darker, so the lens stands out. */
    private static BufferedImage background(BufferedImage painting, int size) {
        BufferedImage out = new BufferedImage(size, size, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = smooth(out);
        int side = Math.min(painting.getWidth(), painting.getHeight());
        int x = (painting.getWidth() - side) / 2, y = (painting.getHeight() - side) / 2;
        g.drawImage(painting, 0, 0, size, size, x, y, x + side, y + side, null);
        g.setColor(new Color(0, 0, 0, 90));
        g.fillRect(0, 0, size, size);
        g.dispose();
        return out;
    }

    /** The magnifying glass: the enlarged painting in the lens, a brass rim and a wooden handle. */
    private static BufferedImage foreground(BufferedImage painting, int size) {
        BufferedImage out = new BufferedImage(size, size, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = smooth(out);
        g.scale(size / LAYER_DP, size / LAYER_DP);
        BasicStroke handle = new BasicStroke((float) HANDLE_WIDTH, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND);
        double start = LENS_RADIUS * Math.sqrt(0.5);
        Line2D.Double stick = new Line2D.Double(LENS_X + start, LENS_Y + start, HANDLE_END, HANDLE_END);
        // A light edge keeps the dark wood apart from the dark room behind it.
        g.setStroke(new BasicStroke((float) (HANDLE_WIDTH + 2), BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
        g.setColor(new Color(0xf0, 0xdc, 0xa8));
        g.draw(stick);
        g.setStroke(handle);
        g.setColor(new Color(0x4a, 0x2a, 0x14));
        g.draw(stick);

        Ellipse2D.Double lens = new Ellipse2D.Double(
                LENS_X - LENS_RADIUS, LENS_Y - LENS_RADIUS, 2 * LENS_RADIUS, 2 * LENS_RADIUS);
        Shape clip = g.getClip();
        g.clip(lens);
        double span = FOCUS_SPAN * painting.getHeight();
        double cx = FOCUS_X * painting.getWidth(), cy = FOCUS_Y * painting.getHeight();
        AffineTransform place = new AffineTransform();
        place.translate(LENS_X - LENS_RADIUS, LENS_Y - LENS_RADIUS);
        place.scale(2 * LENS_RADIUS / span, 2 * LENS_RADIUS / span);
        place.translate(-(cx - span / 2), -(cy - span / 2));
        g.drawImage(painting, place, null);
        // A glint on the glass.
        g.setColor(new Color(255, 255, 255, 60));
        g.fill(new Ellipse2D.Double(LENS_X - LENS_RADIUS * 0.7, LENS_Y - LENS_RADIUS * 0.8,
                LENS_RADIUS * 0.8, LENS_RADIUS * 0.5));
        g.setClip(clip);

        g.setStroke(new BasicStroke((float) RIM));
        g.setColor(new Color(0xd8, 0xb0, 0x4a));
        g.draw(lens);
        g.dispose();
        return out;
    }

    /**
     * The themed icon's layer: the same glass as one shape in white on nothing (the launcher
     * keeps only its alpha and tints it), a ring and its handle with a glint; no painting, which a
     * single tint would turn into a blot.
     */
    private static BufferedImage monochrome(int size) {
        BufferedImage out = new BufferedImage(size, size, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = smooth(out);
        g.scale(size / LAYER_DP, size / LAYER_DP);
        g.setColor(Color.WHITE);
        double start = LENS_RADIUS * Math.sqrt(0.5);
        g.setStroke(new BasicStroke((float) HANDLE_WIDTH, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
        g.draw(new Line2D.Double(LENS_X + start, LENS_Y + start, HANDLE_END, HANDLE_END));
        g.setStroke(new BasicStroke((float) (RIM * 1.5)));
        g.draw(new Ellipse2D.Double(LENS_X - LENS_RADIUS, LENS_Y - LENS_RADIUS, 2 * LENS_RADIUS, 2 * LENS_RADIUS));
        g.fill(new Ellipse2D.Double(LENS_X - LENS_RADIUS * 0.7, LENS_Y - LENS_RADIUS * 0.8,
                LENS_RADIUS * 0.8, LENS_RADIUS * 0.5));
        g.dispose();
        return out;
    }

    /** The old launchers' icon: the part of both layers an adaptive mask shows, in the shape. */
    private static BufferedImage legacy(BufferedImage background, BufferedImage foreground, int size, Shape shape) {
        BufferedImage out = new BufferedImage(size, size, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = smooth(out);
        g.setColor(Color.WHITE);
        g.fill(shape);
        g.setComposite(AlphaComposite.SrcIn);
        int layer = background.getWidth();
        int inset = (int) Math.round(layer * (LAYER_DP - VISIBLE_DP) / 2 / LAYER_DP);
        g.drawImage(background, 0, 0, size, size, inset, inset, layer - inset, layer - inset, null);
        g.setComposite(AlphaComposite.SrcAtop);
        g.drawImage(foreground, 0, 0, size, size, inset, inset, layer - inset, layer - inset, null);
        g.dispose();
        return out;
    }

    private static Graphics2D smooth(BufferedImage image) {
        Graphics2D g = image.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_INTERPOLATION, RenderingHints.VALUE_INTERPOLATION_BICUBIC);
        g.setRenderingHint(RenderingHints.KEY_RENDERING, RenderingHints.VALUE_RENDER_QUALITY);
        return g;
    }

    private static void write(BufferedImage image, File file) throws IOException {
        if (!ImageIO.write(image, "png", file)) throw new IOException("no PNG writer for " + file);
    }
}
