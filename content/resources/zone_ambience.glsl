// A zone panel of the camp map, alive: the painted picture with its zone's own motion (the
// Grimwood's swaying crowns, the Blackfen's ripples, the Ironspine's frost glint, the
// Blightlands' breathing spores, the Dead Kingdom's drifting souls, the Blood Coast's
// waves, the Abyss's charging orb, the End of the World's burning sky) and the shared
// groups: a fog band, heat haze, sway, a swirl and a colour pulse. A group the recipe
// leaves out keeps its zero strength here. With motion effects off the picture holds still.
uniform bool grimwood_motion = false;
uniform bool blackfen_ripples = false;
uniform bool ironspine_frost = false;
uniform bool blightland_motion = false;
uniform bool dead_kingdom_souls = false;
uniform bool blood_coast_water = false;
uniform bool abyss_orb_charge = false;
uniform bool world_end_energy = false;
uniform sampler2D noise_tex;
uniform sampler2D coast_water_mask;
uniform float chain_sway_px = 0.0;

uniform vec4 fog_color = vec4(0.65, 0.7, 0.75, 1.0);  // colour
uniform float fog_opacity = 0.0;
uniform float fog_scale = 2.0;
uniform vec2 fog_speed = vec2(0.012, 0.004);
uniform vec2 fog_band = vec2(0.2, 1.0);
uniform float fog_feather = 0.25;

uniform float haze_strength = 0.0;
uniform vec2 haze_band = vec2(0.4, 1.0);
uniform float haze_scale = 4.0;
uniform float haze_speed = 0.25;

uniform float sway_strength = 0.0;
uniform vec2 sway_band = vec2(0.2, 0.9);
uniform float sway_speed = 0.8;
uniform float sway_freq = 8.0;

uniform vec2 swirl_center = vec2(0.5, 0.5);
uniform float swirl_radius_px = 0.0;
uniform float swirl_speed = 0.5;
uniform float swirl_twist = 2.0;

uniform vec4 pulse_color = vec4(1.0, 0.45, 0.15, 1.0);  // colour
uniform float pulse_strength = 0.0;
uniform float pulse_speed = 1.0;
uniform vec2 pulse_band = vec2(0.3, 1.0);

const vec2 PANEL = vec2(1920.0, 1080.0);

float band_weight(vec2 band, float y, float feather) {
    return smoothstep(band.x - feather, band.x + feather, y) * (1.0 - smoothstep(band.y - feather, band.y + feather, y));
}

float noise(vec2 uv) { return texture(noise_tex, uv).r; }

void main() {
    float t = motion_effects_enabled ? motion_time : 0.0;
    vec2 uv = v_uv;

    // Displacements first: they move where the picture is read.
    if (sway_strength > 0.0) {
        float w = band_weight(sway_band, uv.y, 0.08);
        uv.x += sin(uv.y * sway_freq * 6.2832 + t * sway_speed * 6.2832) * sway_strength * w;
    }
    if (grimwood_motion) {
        float crown = 1.0 - smoothstep(0.18, 0.42, uv.y);
        uv.x += sin(t * 1.3 + uv.y * 40.0 + uv.x * 9.0) * 0.0011 * crown;
    }
    if (chain_sway_px > 0.0) {
        float top = 1.0 - smoothstep(0.0, 0.35, uv.y);
        uv.x += sin(t * 0.9 + uv.x * 14.0) * chain_sway_px / PANEL.x * top;
    }
    if (haze_strength > 0.0) {
        float w = band_weight(haze_band, uv.y, 0.1);
        float n = noise(uv * haze_scale + vec2(0.0, -t * haze_speed * 0.1));
        uv += vec2(n - 0.5, (n - 0.5) * 0.5) * haze_strength * 2.0 * w;
    }
    if (swirl_radius_px > 0.0) {
        vec2 p = (uv - swirl_center) * PANEL;
        float r = length(p);
        float k = 1.0 - smoothstep(0.0, swirl_radius_px, r);
        float a = k * k * swirl_twist * sin(t * swirl_speed);
        float c = cos(a), s = sin(a);
        p = vec2(c * p.x - s * p.y, s * p.x + c * p.y);
        uv = swirl_center + p / PANEL;
    }
    if (blackfen_ripples) {
        float water = smoothstep(0.45, 0.7, uv.y);
        float n = noise(uv * vec2(3.0, 9.0) + vec2(t * 0.02, t * 0.05));
        uv.y += (n - 0.5) * 0.004 * water;
        uv.x += sin(uv.y * 160.0 + t * 2.2) * 0.0008 * water;
    }
    float sea = 0.0;
    if (blood_coast_water) {
        sea = texture(coast_water_mask, v_uv).r;
        float n = noise(uv * vec2(2.5, 7.0) + vec2(t * 0.03, t * 0.015));
        uv.x += sin(uv.y * 90.0 + t * 1.6 + n * 4.0) * 0.0016 * sea;
        uv.y += (n - 0.5) * 0.003 * sea;
    }

    vec4 c = texture(u_texture, uv) * v_color;
    vec3 rgb = c.rgb;

    if (ironspine_frost) {
        float glint = pow(noise(uv * 6.0 + vec2(t * 0.01, 0.0)), 8.0);
        float blink = 0.5 + 0.5 * sin(t * 3.0 + glint * 40.0);
        rgb += vec3(0.7, 0.85, 1.0) * glint * blink * 0.6;
        rgb = mix(rgb, rgb * vec3(0.92, 0.97, 1.08), 0.5);
    }
    if (blightland_motion) {
        float n = noise(uv * 2.0 + vec2(t * 0.012, -t * 0.008));
        rgb += vec3(0.25, 0.5, 0.1) * smoothstep(0.55, 0.9, n) * (0.5 + 0.5 * sin(t * 0.9)) * 0.25;
    }
    if (dead_kingdom_souls) {
        float n = noise(uv * vec2(1.5, 3.0) + vec2(-t * 0.01, -t * 0.025));
        rgb += vec3(0.35, 0.9, 0.85) * smoothstep(0.7, 0.95, n) * 0.22;
    }
    if (blood_coast_water) {
        float crest = smoothstep(0.72, 0.95, noise(uv * vec2(4.0, 12.0) + vec2(t * 0.04, 0.0)));
        rgb = mix(rgb, rgb + vec3(0.35, 0.3, 0.3) * crest, sea * 0.6);
    }
    if (abyss_orb_charge) {
        vec2 p = (v_uv - swirl_center) * PANEL;
        float r = length(p) / max(swirl_radius_px, 60.0);
        float charge = 0.5 + 0.5 * sin(t * 1.4);
        rgb += vec3(0.25, 0.7, 1.0) * (1.0 - smoothstep(0.0, 1.2, r)) * (0.15 + 0.25 * charge);
    }
    if (world_end_energy) {
        float n = noise(v_uv * vec2(2.0, 1.2) + vec2(t * 0.015, -t * 0.01));
        float sky = 1.0 - smoothstep(0.1, 0.5, v_uv.y);
        rgb += vec3(1.0, 0.3, 0.2) * smoothstep(0.6, 0.9, n) * sky * (0.6 + 0.4 * sin(t * 1.1)) * 0.35;
    }
    if (fog_opacity > 0.0) {
        float n = noise(v_uv * fog_scale + fog_speed * t);
        float w = band_weight(fog_band, v_uv.y, fog_feather);
        rgb = mix(rgb, fog_color.rgb, clamp(fog_opacity * w * (0.45 + 0.9 * n), 0.0, 1.0));
    }
    if (pulse_strength > 0.0) {
        float w = band_weight(pulse_band, v_uv.y, 0.1);
        rgb += pulse_color.rgb * pulse_strength * w * (0.5 + 0.5 * sin(t * pulse_speed * 6.2832 * 0.25));
    }
    frag_color = vec4(rgb, c.a);
}
