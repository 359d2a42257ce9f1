// Per-pixel lighting from light 0 and the front material of the fixed-function state.
vec3 lightColour(vec3 n, vec3 eyePos, vec3 toLight, float attenuation)
{
    vec3 l = normalize(toLight);
    vec3 v = normalize(-eyePos);
    vec3 h = normalize(l + v);
    float diffuse = max(dot(n, l), 0.0);
    float specular = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), max(gl_FrontMaterial.shininess, 1.0)) : 0.0;
    return gl_FrontMaterial.ambient.rgb * gl_LightSource[0].ambient.rgb
         + attenuation * (gl_FrontMaterial.diffuse.rgb * gl_LightSource[0].diffuse.rgb * diffuse
                          + gl_FrontMaterial.specular.rgb * gl_LightSource[0].specular.rgb * specular);
}
